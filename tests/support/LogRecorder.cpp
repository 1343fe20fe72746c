#include "tests/support/LogRecorder.h"

namespace engine::test {

LogRecorder::LogRecorder() {
    token_ = Debug::logMessageReceived().Add([this](const std::string& text, const std::string&, LogType type) {
        entries_.push_back({type, text});
    });
}

LogRecorder::~LogRecorder() { Debug::logMessageReceived().Remove(token_); }

int LogRecorder::Count(LogType type, std::string_view fragment) const {
    int n = 0;
    for (const Entry& e : entries_)
        if (e.type == type && e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

bool LogRecorder::Contains(std::string_view fragment) const {
    for (const Entry& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine::test

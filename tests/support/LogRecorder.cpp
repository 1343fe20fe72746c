/*
 * Collects engine log messages in order of arrival and searches them by type or text.
 */
#include "tests/support/LogRecorder.h"

namespace engine::test {

LogRecorder::LogRecorder() {
    token_ = Debug::Subscribe([this](const std::string& text, const std::string&, LogType type) {
        std::lock_guard lock(mutex_);
        entries_.push_back({type, text});
    });
}

// The callback holds this, so it must be gone before the members are.
LogRecorder::~LogRecorder() { Debug::Unsubscribe(token_); }

int LogRecorder::Count(LogType type, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // An empty fragment is found in any text, so the default counts all messages of the type.
    for (const Entry& e : entries_)
        if (e.type == type && e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

bool LogRecorder::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine::test

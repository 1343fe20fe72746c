#pragma once
// Records every engine log message while alive.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"

namespace engine::test {

class LogRecorder {
public:
    struct Entry {
        LogType type;
        std::string text;
    };
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // Messages of `type` whose text contains `fragment`.
    int Count(LogType type, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    mutable std::mutex mutex_; // workers may log
    EventToken token_ = 0;
};

} // namespace engine::test

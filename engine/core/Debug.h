#pragma once
// Engine log with levels and subscribers.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Format.h"

namespace engine {

class Object;

enum class LogType { Error, Assert, Warning, Log, Exception };
const char* LogTypeName(LogType type); // "Error", "Assert", "Warning", "Log", "Exception"

class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(const std::exception& e, const Object* context = nullptr);
    static void LogException(std::exception_ptr e, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {},
                      const Object* context = nullptr);

    template <class... Args>
    static void LogFormat(std::string_view pattern, const Args&... args) { Log(Format(pattern, args...)); }
    template <class... Args>
    static void LogWarningFormat(std::string_view pattern, const Args&... args) { LogWarning(Format(pattern, args...)); }
    template <class... Args>
    static void LogErrorFormat(std::string_view pattern, const Args&... args) { LogError(Format(pattern, args...)); }

    // Every message as (text, stack trace - possibly empty -, type). Thread-safe to log from
    // any thread and to subscribe or unsubscribe while others log; handlers run on the logging
    // thread, one message at a time.
    static EventToken Subscribe(std::function<void(const std::string&, const std::string&, LogType)> handler);
    static void Unsubscribe(EventToken token);

    // Messages below this level are not echoed to stderr (subscribers still get them).
    // Order of severity: Log < Warning < Error/Assert/Exception. Default: Warning.
    static void SetEchoLevel(LogType minimum);
    static void SetEcho(bool on);
};

} // namespace engine

/*
 * Funnels log calls of every level into Write, which optionally echoes the message to stderr and
 * then raises it to the subscribers. One mutex covers both steps as well as subscribing and
 * unsubscribing, so messages come out one at a time. The echo settings are atomics and can be
 * changed without taking that lock.
 */
#include "engine/core/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/core/Object.h"

namespace engine {

namespace {
// Recursive because handlers run while Write holds the lock: a handler that logs or unsubscribes
// re-enters on the same thread and would deadlock on a plain mutex.
std::recursive_mutex& LogMutex() {
    static std::recursive_mutex m;
    return m;
}
constexpr int Severity(LogType t) {
    switch (t) {
    case LogType::Log: return 0;
    case LogType::Warning: return 1;
    // Error, Assert and Exception share the top rank, so SetEchoLevel with any of them echoes all
    // three and drops warnings, since 1 >= 2 is false.
    default: return 2;
    }
}

std::atomic<bool> g_echo{true};
// Warnings, errors and exceptions are echoed unless asked otherwise; plain messages on request.
std::atomic<int> g_echoLevel{Severity(LogType::Warning)};
} // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "Log";
}

namespace {
// Only reached under LogMutex().
Event<const std::string&, const std::string&, LogType>& Subscribers() {
    static Event<const std::string&, const std::string&, LogType> event;
    return event;
}
} // namespace

EventToken Debug::Subscribe(std::function<void(const std::string&, const std::string&, LogType)> handler) {
    std::lock_guard lock(LogMutex());
    return Subscribers().Add(std::move(handler));
}

void Debug::Unsubscribe(EventToken token) {
    std::lock_guard lock(LogMutex());
    Subscribers().Remove(token);
}

void Debug::SetEchoLevel(LogType minimum) { g_echoLevel = Severity(minimum); }
void Debug::SetEcho(bool on) { g_echo = on; }

void Debug::Write(LogType type, std::string_view message, std::string_view stackTrace, const Object* context) {
    const std::string text(message);
    std::lock_guard lock(LogMutex());
    if (g_echo && Severity(type) >= g_echoLevel) {
        // The context only decorates the echo; subscribers get the message as written.
        if (context && !context->name.empty())
            std::fprintf(stderr, "[%s] %s (%s)\n", LogTypeName(type), text.c_str(), context->name.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
    }
    // Raised regardless of the echo settings, and still under the lock, so a slow handler holds up
    // other threads that log.
    Subscribers().Raise(text, std::string(stackTrace), type);
}

void Debug::Log(std::string_view message, const Object* context) { Write(LogType::Log, message, {}, context); }
void Debug::LogWarning(std::string_view message, const Object* context) {
    Write(LogType::Warning, message, {}, context);
}
void Debug::LogError(std::string_view message, const Object* context) { Write(LogType::Error, message, {}, context); }
void Debug::LogException(const std::exception& e, const Object* context) {
    Write(LogType::Exception, e.what(), {}, context);
}
void Debug::LogException(std::exception_ptr e, const Object* context) {
    // Rethrowing a null exception_ptr is undefined behaviour, so null returns early without
    // logging.
    if (!e) return;
    try {
        // An exception_ptr can't be inspected directly; rethrowing it gives access to what() when
        // it holds a std::exception.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogException(ex, context);
    } catch (...) {
        Write(LogType::Exception, "unknown exception", {}, context);
    }
}

} // namespace engine

#pragma once
// Logging behind the build's debug switch: with debugMode false (the default) nothing is written.

#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Format.h"
#include "src/foundation/Value.h"

class NDebug {
public:
    // A setting of the app build; nothing changes it at run time.
    static inline bool debugMode = false;

    template <class... Args>
    static void Log(const Args&... args) {
        if (debugMode) WriteLog(ConvertToString({Text(args)...}));
    }
    template <class... Args>
    static void LogError(const Args&... args) {
        if (debugMode) WriteError(ConvertToString({Text(args)...}));
    }
    template <class... Args>
    static void LogWarning(const Args&... args) {
        if (debugMode) WriteWarning(ConvertToString({Text(args)...}));
    }
    static void LogException(const std::exception& e);
    // Assertions are never written, whatever the switch.
    template <class... Args>
    static void LogAssertion(const Args&...) {}

    // The text of every argument that is not null, each followed by a line feed.
    static std::string ConvertToString(const std::vector<std::optional<std::string>>& args);

    // Text of one argument; nullopt for null (a null pointer or a null value).
    template <class T>
    static std::optional<std::string> Text(const T& arg) {
        if constexpr (std::is_same_v<T, Value>) {
            return ValueText(arg);
        } else if constexpr (std::is_pointer_v<T> && !std::is_convertible_v<T, const char*>) {
            if (arg == nullptr) return std::nullopt;
            return Text(*arg);
        } else if constexpr (std::is_convertible_v<const T&, const char*>) {
            const char* text = arg;
            if (text == nullptr) return std::nullopt;
            return std::string(text);
        } else if constexpr (std::is_base_of_v<std::exception, T>) {
            return std::string(arg.what());
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            return Utf16ToUtf8(arg);
        } else {
            return engine::ToText(arg);
        }
    }

private:
    static std::optional<std::string> ValueText(const Value& v);
    static void WriteLog(const std::string& text);
    static void WriteError(const std::string& text);
    static void WriteWarning(const std::string& text);
};

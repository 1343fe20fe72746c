/*
 * Turns log arguments into one text and hands it to the engine's log; the writers do not test
 * debugMode, their callers do.
 */
#include "src/foundation/NDebug.h"

#include "engine/core/Debug.h"
#include "src/foundation/ValueText.h"

void NDebug::LogException(const std::exception& e) {
    if (debugMode) engine::Debug::LogException(e);
}

std::string NDebug::ConvertToString(const std::vector<std::optional<std::string>>& args) {
    std::string text;
    for (const auto& arg : args) {
        if (!arg) continue;
        text += *arg;
        text += '\n';
    }
    return text;
}

std::optional<std::string> NDebug::ValueText(const Value& v) {
    if (v.isNull()) return std::nullopt;
    // The leading :: picks the free function; the bare name would find this member and recurse.
    return ::ValueText(v);
}

void NDebug::WriteLog(const std::string& text) { engine::Debug::Log(text); }
void NDebug::WriteError(const std::string& text) { engine::Debug::LogError(text); }
void NDebug::WriteWarning(const std::string& text) { engine::Debug::LogWarning(text); }

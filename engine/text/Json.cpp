/*
 * Wraps the JSON library so that its parse and dump exceptions become logged warnings and empty
 * results. Write runs AllFinite over the whole tree before dumping it.
 */
#include "engine/text/Json.h"

#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

std::optional<JsonValue> Json::Parse(std::string_view text, std::string_view what) {
    try {
        // Text that is just "null" succeeds and gives a null value, which differs from nullopt.
        return JsonValue::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        Debug::LogWarning(std::string(what) + ": malformed JSON: " + e.what());
        return std::nullopt;
    }
}

bool Json::AllFinite(const JsonValue& value) {
    switch (value.type()) {
    case JsonValue::value_t::number_float: return std::isfinite(value.get<double>());
    case JsonValue::value_t::array:
    case JsonValue::value_t::object:
        // Recurses through nested values; an empty array or object counts as finite.
        for (const auto& item : value)
            if (!AllFinite(item)) return false;
        return true;
    default: return true;
    }
}

std::string Json::Write(const JsonValue& value) {
    // The library would write NaN and infinity as null without an error, so they must be caught
    // before dump().
    if (!AllFinite(value)) {
        Debug::LogWarning("JSON writer: a number is NaN or infinite");
        return {};
    }
    try {
        // dump() throws on strings that are not valid UTF-8.
        return value.dump();
    } catch (const nlohmann::json::exception& e) {
        Debug::LogWarning(std::string("JSON writer: ") + e.what());
        return {};
    }
}

} // namespace engine

#include "engine/text/JsonRecord.h"

namespace engine {
void LogJsonRecordError(std::string_view what, std::string_view error) {
    Debug::LogWarning(std::string(what) + ": " + std::string(error));
}
} // namespace engine

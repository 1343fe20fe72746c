#pragma once
// JSON text in and out (nlohmann/json, objects keep their key order).
//  - Parse: malformed text gives nothing (logged with `what`), never a partial tree.
//  - Write: UTF-8 without byte-order mark; NaN, infinity or text that is not UTF-8 make it
//    fail, which gives "" (logged).

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using JsonValue = nlohmann::ordered_json;

class Json {
public:
    static std::optional<JsonValue> Parse(std::string_view text, std::string_view what = "JSON");
    static std::string Write(const JsonValue& value);
    // True when `value` holds no NaN or infinite number anywhere.
    static bool AllFinite(const JsonValue& value);
};

} // namespace engine

#pragma once
// Value trees to and from JSON text.
//  Reading: object -> table (string keys), array -> list, integers -> int32 when in range
//  else int64, other numbers -> float64, strings, bools, null. Malformed text gives nothing
//  (logged).
//  Writing: UTF-8 without byte-order mark. Tables, lists, typed arrays, stacks and queues;
//  dates as ISO 8601 UTC text; vectors, colours, rectangles, rotations and bounds as number
//  arrays; registered class objects as objects of their fields. Cycles and keys that are not
//  strings make it fail: "" (logged); so do NaN and infinity, unless they are asked to be
//  written as null.

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/Json.h"
#include "src/foundation/Value.h"

class ValueJson {
public:
    enum class NonFinite { Fail, AsNull };

    static std::optional<Value> Parse(std::string_view text, std::string_view what = "JSON");
    static std::string Write(const Value& value, NonFinite nonFinite = NonFinite::Fail);

    // The same conversions on parsed JSON; ToJson throws std::invalid_argument where Write
    // gives "".
    static Value FromJson(const engine::JsonValue& json);
    static engine::JsonValue ToJson(const Value& value, NonFinite nonFinite = NonFinite::Fail);
};

#pragma once
// JSON view of preference-store values for developers.
//
// Plain JSON stands for itself: null, bool, string, object (a table with string keys, in order),
// array (a list), integers (int32 when in range, else int64 / uint64) and other numbers (float64).
// Every other kind is an object {"$type": <kind>, ...}, so that JSON read back writes the same kinds:
//   {"$type":"float32","value":1.5}      also byte, int16, uint16, uint32, int64, uint64, float64
//   {"$type":"char","value":"x"}
//   {"$type":"date","utc":"1980-01-01T00:00:00Z"}
//   {"$type":"vector2|vector3|vector4|colour|colour32|rect|rotation","value":[...]}
//   {"$type":"bounds","center":[x,y,z],"size":[x,y,z]}
//   {"$type":"array","element":<type>,"dims":[n,...],"items":[...]}   type: "int32", "any", ...,
//        {"array":<type>,"rank":r} or {"class":"Full.Name","module":"Module"}
//   {"$type":"stack","items":[bottom..top]}, {"$type":"queue","items":[front..back]}
//   {"$type":"table","entries":[[key,value],...]}   tables with non-string keys or a "$type" key
// Non-finite floats are written as the strings "NaN", "Infinity", "-Infinity" inside typed values.
// Class objects cannot be shown: this tool registers no classes, so their files do not decode.
// Strings are shown as UTF-8; an unpaired surrogate appears as U+FFFD (written back as that character).

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "src/foundation/Value.h"

namespace prefs_tool {

using Json = nlohmann::ordered_json;

class JsonMappingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Json ToJson(const Value& value);
Value FromJson(const Json& json);

} // namespace prefs_tool

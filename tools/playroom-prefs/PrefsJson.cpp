/*
 * Maps preference values to JSON and back while keeping their kinds. ToJson writes kinds that JSON
 * can tell apart as plain JSON and wraps the others in an object with a "$type" key. FromJson
 * reads plain JSON itself and passes wrapped objects to TypedFromJson. Containers recurse in both
 * directions, through Items on the way out and ReadItems on the way in for most of them. Problems
 * found here are thrown as JsonMappingError through Bad. Class objects can be written to JSON but
 * are refused when read.
 */
#include "tools/playroom-prefs/PrefsJson.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "src/foundation/ClassRegistry.h"

namespace prefs_tool {

namespace {

using Kind = Value::Kind;

struct KindName {
    Kind kind;
    const char* name;
};

// Names for element types, searched in both directions by NameOf and KindNamed, so each kind and
// each name may appear only once. The "$type" strings in ToJson and TypedFromJson are separate
// literals; a renamed kind has to change there too.
constexpr KindName kKindNames[] = {
    {Kind::Bool, "bool"},         {Kind::Byte, "byte"},         {Kind::Int16, "int16"},
    {Kind::UInt16, "uint16"},     {Kind::Int32, "int32"},       {Kind::UInt32, "uint32"},
    {Kind::Int64, "int64"},       {Kind::UInt64, "uint64"},     {Kind::Char, "char"},
    {Kind::Float32, "float32"},   {Kind::Float64, "float64"},   {Kind::DateTime, "date"},
    {Kind::Vector2, "vector2"},   {Kind::Vector3, "vector3"},   {Kind::Vector4, "vector4"},
    {Kind::Color, "colour"},      {Kind::Color32, "colour32"},  {Kind::Rect, "rect"},
    {Kind::Quaternion, "rotation"}, {Kind::Bounds, "bounds"},   {Kind::String, "string"},
    {Kind::Table, "table"},       {Kind::List, "list"},         {Kind::Array, "array"},
    {Kind::Stack, "stack"},       {Kind::Queue, "queue"},       {Kind::Object, "object"},
};

// A kind without an entry, such as Kind::Null, comes out as "any".
const char* NameOf(Kind kind) {
    for (const auto& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "any";
}

// "any" is not in the table and would throw here, so TypeFromJson deals with it before calling.
Kind KindNamed(const std::string& name) {
    for (const auto& k : kKindNames)
        if (name == k.name) return k.kind;
    throw JsonMappingError("unknown type \"" + name + "\"");
}

// Being [[noreturn]], it lets functions that return a value end in a call to Bad.
[[noreturn]] void Bad(const std::string& what) { throw JsonMappingError(what); }

// JSON has no literal for NaN or the infinities, so they travel as strings, which ReadNumber turns
// back.
Json Number(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    return d;
}

// Takes integers as well as fractions, and of strings only the exact three spellings that Number
// writes.
double ReadNumber(const Json& j) {
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<double>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    Bad("expected a number, found " + j.dump());
}

// Reads an integer and refuses one that does not fit T instead of cutting it down: 300 or -1 as
// std::uint8_t throws, and so does 1.0, which JSON holds as a float. The signed and unsigned
// storage of the JSON library are checked apart, because converting first could change the value
// being tested.
template <class T>
T ReadInteger(const Json& j) {
    if (!j.is_number_integer()) Bad("expected an integer, found " + j.dump());
    if constexpr (std::is_unsigned_v<T>) {
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > std::numeric_limits<T>::max()) Bad("integer out of range: " + j.dump());
            return static_cast<T>(u);
        }
        const auto s = j.get<std::int64_t>();
        // The sign is tested before the cast; otherwise -1 would turn into the largest 64-bit
        // value and pass as a std::uint64_t.
        if (s < 0 || static_cast<std::uint64_t>(s) > std::numeric_limits<T>::max()) Bad("integer out of range: " + j.dump());
        return static_cast<T>(s);
    } else {
        // A value above the signed 64-bit range would turn negative in the get below and could
        // then pass the range test, so it is caught while still unsigned.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            Bad("integer out of range: " + j.dump());
        const auto s = j.get<std::int64_t>();
        if (s < std::numeric_limits<T>::min() || s > std::numeric_limits<T>::max()) Bad("integer out of range: " + j.dump());
        return static_cast<T>(s);
    }
}

Json Floats(std::initializer_list<float> fs) {
    Json a = Json::array();
    // Each float is widened to double, so 0.1f prints as 0.10000000149011612; narrowing it again
    // in ReadFloats gives the same float.
    for (float f : fs) a.push_back(Number(f));
    return a;
}

std::vector<float> ReadFloats(const Json& j, std::size_t n) {
    // The length must match exactly, which lets callers index the result without further checks.
    if (!j.is_array() || j.size() != n) Bad("expected an array of " + std::to_string(n) + " numbers, found " + j.dump());
    std::vector<float> out;
    for (const Json& e : j) out.push_back(static_cast<float>(ReadNumber(e)));
    return out;
}

// Converts to UTC first, so the closing Z is true for local times too. The text holds whole
// seconds and nothing finer.
std::string IsoUtc(const DateTime& d) {
    const DateTime u = d.ToUniversalTime();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", u.Year(), u.Month(), u.Day(), u.Hour(), u.Minute(),
                  u.Second());
    return buf;
}

DateTime ParseIsoUtc(const std::string& s) {
    int y, mo, d, h, mi, sec;
    char z = 0;
    // Seven conversions must succeed, the last being the letter after the seconds. A date that
    // ends without Z or goes on with an offset such as +02:00 is refused, and the numbers are used
    // only once all have been read.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &z) != 7 || z != 'Z')
        Bad("expected a UTC date as YYYY-MM-DDThh:mm:ssZ, found \"" + s + "\"");
    try {
        return DateTime::FromParts(y, mo, d, h, mi, sec, DateTimeKind::Utc);
    } catch (const std::out_of_range&) {
        // Only the layout was checked above; numbers that FromParts finds out of range are
        // reported as a mapping error like any other.
        Bad("invalid date \"" + s + "\"");
    }
}

// Describes the element type of an array. Simple kinds become a name, while arrays and classes
// need an object; an array of int32 with rank 1 gives {"array": "int32", "rank": 1}, and deeper
// nesting recurses.
Json TypeToJson(const TypeDesc& t) {
    if (t.kind == Kind::Array) return Json{{"array", TypeToJson(*t.element)}, {"rank", t.rank}};
    if (t.kind == Kind::Object) return Json{{"class", Utf16ToUtf8(t.classInfo->fullName)}, {"module", Utf16ToUtf8(t.classInfo->moduleName)}};
    return t.isAny() ? "any" : NameOf(t.kind);
}

// Reverses TypeToJson: a string names a simple kind, an "array" key describes a nested array and a
// "class" key a registered class.
TypeDesc TypeFromJson(const Json& j) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "any") return TypeDesc::Any();
        const Kind k = KindNamed(s);
        // The bare words are in the name table, but they do not say which element type or which
        // class is meant.
        if (k == Kind::Array || k == Kind::Object) Bad("array and class element types need their own description");
        return TypeDesc::Of(k);
    }
    if (j.is_object() && j.contains("array")) {
        // A missing rank means a one-dimensional array.
        const int rank = j.contains("rank") ? ReadInteger<int>(j.at("rank")) : 1;
        if (rank < 1 || rank > 4) Bad("array ranks run from 1 to 4");
        return TypeDesc::ArrayOf(TypeFromJson(j.at("array")), rank);
    }
    if (j.is_object() && j.contains("class")) {
        const std::string module = j.value("module", "");
        const ClassInfo* info = ClassRegistry::Find(Utf8ToUtf16(module), Utf8ToUtf16(j.at("class").get<std::string>()));
        // The type description is built from the class's registry entry, so an unregistered class
        // cannot be described even when its name is spelled right.
        if (!info) Bad("class not known to this tool: " + j.dump());
        return TypeDesc::Class(*info);
    }
    Bad("unknown element type " + j.dump());
}

Json Items(const std::vector<Value>& items) {
    Json a = Json::array();
    for (const Value& v : items) a.push_back(ToJson(v));
    return a;
}

Json Typed(const char* type, Json value) { return Json{{"$type", type}, {"value", std::move(value)}}; }

} // namespace

// Int32, String, Bool and Null go out plain because FromJson gives those kinds back for plain
// JSON. A kind that matches no case falls through to the error at the end.
Json ToJson(const Value& v) {
    switch (v.kind()) {
        case Kind::Null: return nullptr;
        case Kind::Bool: return v.get<bool>();
        case Kind::Int32: return v.get<std::int32_t>();
        case Kind::String: return Utf16ToUtf8(v.string());
        // 2.5 goes out plain and 3.0 wrapped. NaN and the infinities need the wrapper as well,
        // since their text form would otherwise read back as a string.
        case Kind::Float64: {
            const double d = v.get<double>();
            // Integral doubles would read back as integers; keep their kind.
            if (!std::isfinite(d) || d == std::floor(d)) return Typed("float64", Number(d));
            return d;
        }
        case Kind::Byte: return Typed("byte", v.get<std::uint8_t>());
        case Kind::Int16: return Typed("int16", v.get<std::int16_t>());
        case Kind::UInt16: return Typed("uint16", v.get<std::uint16_t>());
        case Kind::UInt32: return Typed("uint32", v.get<std::uint32_t>());
        // Wrapped even when small: a plain 5 would come back as an Int32.
        case Kind::Int64: return Typed("int64", v.get<std::int64_t>());
        case Kind::UInt64: return Typed("uint64", v.get<std::uint64_t>());
        case Kind::Char: return Typed("char", Utf16ToUtf8(std::u16string(1, v.get<char16_t>())));
        // A plain 0.5 would come back as a Float64, so the kind has to be written down.
        case Kind::Float32: return Typed("float32", Number(v.get<float>()));
        case Kind::DateTime: return Json{{"$type", "date"}, {"utc", IsoUtc(v.get<DateTime>())}};
        case Kind::Vector2: { const auto& x = v.get<engine::Vector2>(); return Typed("vector2", Floats({x.x, x.y})); }
        case Kind::Vector3: { const auto& x = v.get<engine::Vector3>(); return Typed("vector3", Floats({x.x, x.y, x.z})); }
        case Kind::Vector4: { const auto& x = v.get<engine::Vector4>(); return Typed("vector4", Floats({x.x, x.y, x.z, x.w})); }
        case Kind::Color: { const auto& c = v.get<engine::Color>(); return Typed("colour", Floats({c.r, c.g, c.b, c.a})); }
        case Kind::Color32: {
            const auto& c = v.get<engine::Color32>();
            return Typed("colour32", Json::array({c.r, c.g, c.b, c.a}));
        }
        case Kind::Rect: { const auto& r = v.get<engine::Rect>(); return Typed("rect", Floats({r.x, r.y, r.width, r.height})); }
        case Kind::Quaternion: { const auto& q = v.get<engine::Quaternion>(); return Typed("rotation", Floats({q.x, q.y, q.z, q.w})); }
        case Kind::Bounds: {
            const auto& b = v.get<engine::Bounds>();
            // Bounds keep half sizes, but the JSON shows full ones: an extent of 1.5 is written as
            // 3, and TypedFromJson halves it again.
            return Json{{"$type", "bounds"},
                        {"center", Floats({b.center.x, b.center.y, b.center.z})},
                        {"size", Floats({b.extents.x * 2, b.extents.y * 2, b.extents.z * 2})}};
        }
        case Kind::Table: {
            const Table& t = v.table();
            // A table becomes a plain JSON object only if all its keys are strings and none is
            // "$type", which FromJson would take for a wrapper. An empty table counts as plain and
            // gives {}.
            bool plain = true;
            for (const auto& [k, _] : t)
                if (!k.is<std::u16string>() || k.string() == u"$type") plain = false;
            if (plain) {
                Json o = Json::object();
                for (const auto& [k, val] : t) o[Utf16ToUtf8(k.string())] = ToJson(val);
                return o;
            }
            // Pairs keep keys that a JSON object cannot hold: an Int32 key 5 with the value "a"
            // becomes [5, "a"] and stays a number.
            Json entries = Json::array();
            for (const auto& [k, val] : t) entries.push_back(Json::array({ToJson(k), ToJson(val)}));
            return Json{{"$type", "table"}, {"entries", std::move(entries)}};
        }
        case Kind::List: return Items(v.list());
        case Kind::Array: {
            const Array& a = v.array();
            // Items of all dimensions stay in one flat list, and "dims" carries the length of each
            // dimension, so a 2 by 3 array is written with [2, 3] and six items.
            return Json{{"$type", "array"}, {"element", TypeToJson(a.elementType)}, {"dims", a.lengths}, {"items", Items(a.items)}};
        }
        // Items keep their stored order, and reading puts them back the same way without pushing,
        // so the stack is not reversed.
        case Kind::Stack: return Json{{"$type", "stack"}, {"items", Items(v.stack().items)}};
        case Kind::Queue: {
            const auto& q = v.queue().items;
            // Copied into a vector because Items takes one; the first item listed is the first one
            // enqueued again on reading.
            return Json{{"$type", "queue"}, {"items", Items(std::vector<Value>(q.begin(), q.end()))}};
        }
        case Kind::Object: {
            const ClassInfo* info = ClassRegistry::Of(v.object());
            // Field names and getters come from the registry, so without an entry there is no way
            // to list the object's contents.
            if (!info) Bad("class object of an unregistered class");
            Json fields = Json::object();
            for (const FieldInfo& f : info->fields) fields[Utf16ToUtf8(f.name)] = ToJson(f.get(v.object()));
            return Json{{"$type", "object"}, {"module", Utf16ToUtf8(info->moduleName)}, {"class", Utf16ToUtf8(info->fullName)},
                        {"fields", std::move(fields)}};
        }
    }
    Bad("unknown value kind");
}

namespace {

// Reads each element through FromJson, so items may be plain or wrapped and nested to any depth
// the input has.
std::vector<Value> ReadItems(const Json& j) {
    if (!j.is_array()) Bad("expected an array of items, found " + j.dump());
    std::vector<Value> items;
    items.reserve(j.size());
    for (const Json& e : j) items.push_back(FromJson(e));
    return items;
}

std::u16string ReadString(const Json& j) {
    if (!j.is_string()) Bad("expected a string, found " + j.dump());
    try {
        return Utf8ToUtf16(j.get_ref<const std::string&>());
    } catch (const std::invalid_argument&) {
        // Turns the converter's std::invalid_argument into the mapping error used elsewhere here.
        Bad("string is not valid UTF-8");
    }
}

// Compares "$type" with each known name in turn and builds that kind. Wrapped forms of int32,
// string and bool are accepted too, although ToJson writes those plain.
Value TypedFromJson(const Json& j) {
    const std::string type = j.at("$type").get<std::string>();
    // Looked up only when a branch calls it, so kinds with fields of their own, such as "date" or
    // "table", need no "value".
    auto value = [&]() -> const Json& {
        if (!j.contains("value")) Bad("\"" + type + "\" needs a \"value\"");
        return j.at("value");
    };
    if (type == "byte") return Value(ReadInteger<std::uint8_t>(value()));
    if (type == "int16") return Value(ReadInteger<std::int16_t>(value()));
    if (type == "uint16") return Value(ReadInteger<std::uint16_t>(value()));
    if (type == "int32") return Value(ReadInteger<std::int32_t>(value()));
    if (type == "uint32") return Value(ReadInteger<std::uint32_t>(value()));
    if (type == "int64") return Value(ReadInteger<std::int64_t>(value()));
    if (type == "uint64") return Value(ReadInteger<std::uint64_t>(value()));
    if (type == "float32") return Value(static_cast<float>(ReadNumber(value())));
    if (type == "float64") return Value(ReadNumber(value()));
    if (type == "char") {
        const std::u16string s = ReadString(value());
        // Refuses the empty string and also characters outside the basic plane, such as most
        // emoji, which take two UTF-16 units.
        if (s.size() != 1) Bad("a char holds one UTF-16 code unit");
        return Value(s[0]);
    }
    if (type == "date") return Value(ParseIsoUtc(j.at("utc").get<std::string>()));
    if (type == "vector2") { auto f = ReadFloats(value(), 2); return Value(engine::Vector2{f[0], f[1]}); }
    if (type == "vector3") { auto f = ReadFloats(value(), 3); return Value(engine::Vector3{f[0], f[1], f[2]}); }
    if (type == "vector4") { auto f = ReadFloats(value(), 4); return Value(engine::Vector4{f[0], f[1], f[2], f[3]}); }
    if (type == "colour") { auto f = ReadFloats(value(), 4); return Value(engine::Color{f[0], f[1], f[2], f[3]}); }
    if (type == "rect") { auto f = ReadFloats(value(), 4); return Value(engine::Rect{f[0], f[1], f[2], f[3]}); }
    if (type == "rotation") { auto f = ReadFloats(value(), 4); return Value(engine::Quaternion{f[0], f[1], f[2], f[3]}); }
    if (type == "colour32") {
        const Json& a = value();
        if (!a.is_array() || a.size() != 4) Bad("colour32 needs four bytes");
        return Value(engine::Color32{ReadInteger<std::uint8_t>(a[0]), ReadInteger<std::uint8_t>(a[1]),
                                     ReadInteger<std::uint8_t>(a[2]), ReadInteger<std::uint8_t>(a[3])});
    }
    if (type == "bounds") {
        auto c = ReadFloats(j.at("center"), 3), s = ReadFloats(j.at("size"), 3);
        // Halves the full size back into extents, the reverse of what ToJson does.
        return Value(engine::Bounds{{c[0], c[1], c[2]}, {s[0] / 2, s[1] / 2, s[2] / 2}});
    }
    if (type == "table") {
        auto t = std::make_shared<Table>();
        for (const Json& e : j.at("entries")) {
            if (!e.is_array() || e.size() != 2) Bad("table entries are [key, value] pairs");
            // Keys go through FromJson like values, so a wrapped key gets its exact kind back.
            t->set(FromJson(e[0]), FromJson(e[1]));
        }
        return Value(t);
    }
    if (type == "array") {
        const TypeDesc element = TypeFromJson(j.at("element"));
        std::vector<Value> items = ReadItems(j.at("items"));
        std::vector<std::int32_t> dims;
        if (j.contains("dims")) {
            for (const Json& d : j.at("dims")) dims.push_back(ReadInteger<std::int32_t>(d));
        } else {
            // Without "dims" the array has one dimension as long as its item list. The size has to
            // be taken here, before the items are moved away.
            dims.push_back(static_cast<std::int32_t>(items.size()));
        }
        // Each item must fit the declared element type; checking now allows a message that names
        // the kind and the type.
        for (const Value& item : items)
            if (!element.accepts(item)) Bad("array item of kind " + std::string(Value::KindName(item.kind())) + " does not fit " + j.at("element").dump());
        try {
            // Whatever the Array constructor rejects with std::invalid_argument is passed on as a
            // mapping error with the same text.
            return Value(std::make_shared<Array>(element, std::move(dims), std::move(items)));
        } catch (const std::invalid_argument& e) {
            Bad(e.what());
        }
    }
    if (type == "stack") {
        auto s = std::make_shared<Stack>();
        s->items = ReadItems(j.at("items"));
        return Value(s);
    }
    if (type == "queue") {
        auto q = std::make_shared<Queue>();
        for (Value& v : ReadItems(j.at("items"))) q->Enqueue(std::move(v));
        return Value(q);
    }
    if (type == "string") return Value(ReadString(value()));
    if (type == "bool") {
        if (!value().is_boolean()) Bad("expected true or false");
        return Value(value().get<bool>());
    }
    // ToJson produces this form for display, so a shown store that contains a class object cannot
    // be written back unchanged.
    if (type == "object") Bad("class objects cannot be written by this tool");
    Bad("unknown \"$type\": \"" + type + "\"");
}

} // namespace

// Chooses the kind from how the JSON library stored the value. Plain integers take the first kind
// that fits, in the order Int32, Int64, UInt64.
Value FromJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return Value();
        case Json::value_t::boolean: return Value(j.get<bool>());
        // Parsed negative numbers land here: -5 becomes an Int32 and -3000000000 an Int64.
        case Json::value_t::number_integer: {
            const auto i = j.get<std::int64_t>();
            if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
                return Value(static_cast<std::int32_t>(i));
            return Value(i);
        }
        // Parsed numbers from zero up land here: 5 gives an Int32, 3000000000 an Int64 and
        // 10000000000000000000 a UInt64.
        case Json::value_t::number_unsigned: {
            const auto u = j.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return Value(static_cast<std::int32_t>(u));
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return Value(static_cast<std::int64_t>(u));
            return Value(u);
        }
        case Json::value_t::number_float: return Value(j.get<double>());
        case Json::value_t::string: return Value(ReadString(j));
        case Json::value_t::array: {
            std::vector<Value> items = ReadItems(j);
            // Move iterators hand the items over to the list instead of copying each one.
            return Value(std::make_shared<List>(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())));
        }
        case Json::value_t::object: {
            // Any object with this key is read as a wrapper, so a table that really has a "$type"
            // key must use the "table" form with entries.
            if (j.contains("$type")) {
                if (!j.at("$type").is_string()) Bad("\"$type\" must be a string");
                return TypedFromJson(j);
            }
            auto t = std::make_shared<Table>(j.size());
            // The key is wrapped in a Json value so that ReadString can convert it and report bad
            // text as it does for values.
            for (const auto& [k, v] : j.items()) t->set(Value(ReadString(Json(k))), FromJson(v));
            return Value(t);
        }
        // Reached by library types that JSON text does not produce, such as binary values.
        default: Bad("unsupported JSON value " + j.dump());
    }
}

} // namespace prefs_tool

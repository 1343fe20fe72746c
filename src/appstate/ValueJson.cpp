/*
 * Converts Value trees to JSON and back. Reading is a plain recursion in FromJson that keeps no
 * state. Writing creates one Writer for each ToJson call, which carries the NaN policy and the
 * stack of containers currently being written. A value that can't be written throws from any depth
 * and abandons the whole result; ToJson lets that out, while Write logs it and returns an empty
 * string. A round trip doesn't restore every kind: a date comes back as a string and a vector as a
 * list.
 */
#include "src/appstate/ValueJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"
#include "src/foundation/ClassRegistry.h"
#include "src/foundation/DateTime.h"

using engine::JsonValue;

namespace {

// A float32 is written with its shortest decimal form (0.1f as 0.1, not 0.100000001490116).
double ShortestFloat(float f) {
    // to_chars writes no terminator, so the parse below is bounded by the end pointer it returns.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    // The plain widened value stands in if the conversion to text fails.
    double d = f;
    if (ec == std::errc()) std::from_chars(buffer, end, d);
    return d;
}


std::string Iso8601Utc(const DateTime& date) {
    // Other kinds are converted first, because the text always ends in Z.
    const DateTime utc = date.kind == DateTimeKind::Utc ? date : date.ToUniversalTime();
    const long long fraction = utc.ticks % DateTime::TicksPerSecond;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", utc.Year(), utc.Month(), utc.Day(), utc.Hour(),
                  utc.Minute(), utc.Second());
    std::string out = text;
    // A whole second gets no fraction. Otherwise the zero padding keeps the place value: a
    // remainder of 1234 ticks gives ".0001234".
    if (fraction != 0) {
        std::snprintf(text, sizeof text, ".%07lld", fraction);
        out += text;
    }
    return out + "Z";
}

class Writer {
public:
    explicit Writer(ValueJson::NonFinite nonFinite) : nonFinite_(nonFinite) {}

    JsonValue Write(const Value& v) {
        using K = Value::Kind;
        switch (v.kind()) {
        case K::Null: return nullptr;
        case K::Bool: return v.get<bool>();
        case K::Byte: return v.get<std::uint8_t>();
        case K::Int16: return v.get<std::int16_t>();
        case K::UInt16: return v.get<std::uint16_t>();
        case K::Int32: return v.get<std::int32_t>();
        case K::UInt32: return v.get<std::uint32_t>();
        case K::Int64: return v.get<std::int64_t>();
        case K::UInt64: return v.get<std::uint64_t>();
        // Goes through a one-character string; stored directly, a char16_t would become a number.
        case K::Char: return Utf16ToUtf8(std::u16string(1, v.get<char16_t>()));
        case K::Float32: return Float(v.get<float>());
        case K::Float64: return Number(v.get<double>());
        case K::DateTime: return Iso8601Utc(v.get<DateTime>());
        case K::Vector2: {
            auto x = v.get<engine::Vector2>();
            return Floats({x.x, x.y});
        }
        case K::Vector3: {
            auto x = v.get<engine::Vector3>();
            return Floats({x.x, x.y, x.z});
        }
        case K::Vector4: {
            auto x = v.get<engine::Vector4>();
            return Floats({x.x, x.y, x.z, x.w});
        }
        case K::Quaternion: {
            auto x = v.get<engine::Quaternion>();
            return Floats({x.x, x.y, x.z, x.w});
        }
        case K::Color: {
            auto x = v.get<engine::Color>();
            return Floats({x.r, x.g, x.b, x.a});
        }
        case K::Color32: {
            auto x = v.get<engine::Color32>();
            return JsonValue::array({x.r, x.g, x.b, x.a});
        }
        case K::Rect: {
            auto x = v.get<engine::Rect>();
            return Floats({x.x, x.y, x.width, x.height});
        }
        case K::Bounds: {
            auto x = v.get<engine::Bounds>();
            auto size = x.size();
            // Six numbers in one flat list: the centre first, then the size, not the two corners.
            return Floats({x.center.x, x.center.y, x.center.z, size.x, size.y, size.z});
        }
        case K::String: return v.utf8();
        case K::Table: {
            // Must be in place before the entries are visited, since they may lead back to this
            // table.
            Enter guard(*this, &v.table());
            JsonValue object = JsonValue::object();
            for (const auto& [key, item] : v.table()) {
                // One such key fails the whole write; the entry isn't skipped.
                if (!key.is<std::u16string>()) throw std::invalid_argument("table key is not a string");
                object[key.utf8()] = Write(item);
            }
            return object;
        }
        case K::List: return Items(v.list(), &v.list());
        case K::Array: return Items(v.array().items, &v.array());
        case K::Stack: return Items(v.stack().items, &v.stack());
        case K::Queue: return Items(v.queue().items, &v.queue());
        case K::Object: {
            const ClassObject& object = v.object();
            Enter guard(*this, &object);
            const ClassInfo* info = ClassRegistry::Of(object);
            if (!info) throw std::invalid_argument("class object of an unregistered type");
            JsonValue fields = JsonValue::object();
            for (const auto& field : info->fields) fields[Utf16ToUtf8(field.name)] = Write(field.get(object));
            return fields;
        }
        }
        // Reached by a kind that has no case above.
        throw std::invalid_argument("value kind has no JSON form");
    }

private:
    JsonValue Number(double d) const {
        if (std::isfinite(d)) return JsonValue(d);
        if (nonFinite_ == ValueJson::NonFinite::AsNull) return nullptr;
        throw std::invalid_argument("number is NaN or infinite");
    }
    // NaN and infinity survive the widening to double, so Number alone decides between null and
    // failure.
    JsonValue Float(float f) const { return std::isfinite(f) ? JsonValue(ShortestFloat(f)) : Number(f); }
    // With AsNull a NaN component keeps its slot, as in [1.0, null, 3.0], so the positions of the
    // others still hold.
    JsonValue Floats(std::initializer_list<float> values) const {
        JsonValue list = JsonValue::array();
        for (float f : values) list.push_back(Float(f));
        return list;
    }

    // Keeps a container on the path just while its contents are written. A table that appears
    // twice side by side is therefore written twice, while one found inside itself throws.
    struct Enter {
        Enter(Writer& w, const void* node) : writer(w) {
            // The check comes before the push: when a constructor throws, its destructor doesn't
            // run, so nothing may have been added yet.
            for (const void* open : writer.path)
                if (open == node) throw std::invalid_argument("value contains itself");
            writer.path.push_back(node);
        }
        // Guards end in reverse order, also during an exception, so the last entry is this guard's
        // own node.
        ~Enter() { writer.path.pop_back(); }
        Writer& writer;
    };

    template <class Items_>
    JsonValue Items(const Items_& items, const void* node) {
        Enter guard(*this, node);
        JsonValue list = JsonValue::array();
        for (const auto& item : items) list.push_back(Write(item));
        return list;
    }

    ValueJson::NonFinite nonFinite_;
    // Addresses of the open containers, outermost first.
    std::vector<const void*> path;
};

} // namespace

Value ValueJson::FromJson(const JsonValue& json) {
    switch (json.type()) {
    case JsonValue::value_t::null:
    case JsonValue::value_t::discarded: return Value();
    case JsonValue::value_t::boolean: return Value(json.get<bool>());
    // Parsed text brings negative integers here and the others to the unsigned case, so both
    // narrow to int32: -5 becomes int32, -3000000000 stays int64.
    case JsonValue::value_t::number_integer: {
        const auto n = json.get<std::int64_t>();
        if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
            return Value(static_cast<std::int32_t>(n));
        return Value(n);
    }
    // 2147483647 becomes int32 and 2147483648 int64. Above the int64 maximum the value turns into
    // a double and can lose its low digits: 18446744073709551615 reads as 18446744073709551616.
    case JsonValue::value_t::number_unsigned: {
        const auto n = json.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return Value(static_cast<std::int32_t>(n));
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Value(static_cast<std::int64_t>(n));
        return Value(static_cast<double>(n));
    }
    case JsonValue::value_t::number_float: return Value(json.get<double>());
    case JsonValue::value_t::string: return Value(json.get_ref<const std::string&>());
    case JsonValue::value_t::binary: return Value();
    case JsonValue::value_t::array: {
        Value list = Value::NewList(json.size());
        for (const auto& item : json) list.list().push_back(FromJson(item));
        return list;
    }
    case JsonValue::value_t::object: {
        Value table = Value::NewTable(json.size());
        for (const auto& [key, item] : json.items()) table.table().set(Value(key), FromJson(item));
        return table;
    }
    }
    return Value();
}

JsonValue ValueJson::ToJson(const Value& value, NonFinite nonFinite) { return Writer(nonFinite).Write(value); }

// The text "null" gives a Value holding null, whereas malformed text gives nullopt, so callers
// must test the optional first.
std::optional<Value> ValueJson::Parse(std::string_view text, std::string_view what) {
    auto json = engine::Json::Parse(text, what);
    if (!json) return std::nullopt;
    return FromJson(*json);
}

std::string ValueJson::Write(const Value& value, NonFinite nonFinite) {
    try {
        // dump is inside the try as well, since it can throw on text that isn't valid UTF-8. An
        // empty result always means failure, because an empty string value is written as two
        // quotes.
        return ToJson(value, nonFinite).dump();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("JSON writer: ") + e.what());
        return {};
    }
}

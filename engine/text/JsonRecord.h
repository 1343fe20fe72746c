#pragma once
// Typed records to and from JSON by field name. A record type lists its fields once:
//
//   struct Reply { long id = 0; std::string jsonrpc; std::optional<Result> result; };
//   template <> struct engine::JsonRecord<Reply> {
//       static constexpr auto fields = std::make_tuple(engine::JsonField("id", &Reply::id),
//           engine::JsonField("jsonrpc", &Reply::jsonrpc), engine::JsonField("result", &Reply::result));
//   };
//   std::optional<Reply> r = engine::ReadJsonRecord<Reply>(text);
//
// Fields may be strings, bools, numbers, std::vector, std::optional, JsonValue (anything) and
// other records. Missing keys and null values keep the field's default; unknown keys are
// ignored; a value of the wrong kind fails the whole read (nothing, logged).

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/text/Json.h"

namespace engine {

template <class T>
struct JsonRecord; // specialise with `static constexpr auto fields = std::make_tuple(...)`

template <class R, class M>
struct JsonFieldDesc {
    const char* name;
    M R::*member;
};

template <class R, class M>
constexpr JsonFieldDesc<R, M> JsonField(const char* name, M R::*member) {
    return {name, member};
}

class JsonRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void LogJsonRecordError(std::string_view what, std::string_view error);

namespace detail {

template <class T, class = void>
struct IsJsonRecord : std::false_type {};
template <class T>
struct IsJsonRecord<T, std::void_t<decltype(JsonRecord<T>::fields)>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

template <class T>
void ReadInto(const JsonValue& json, T& out, const char* name);

template <class T>
void ReadRecordFields(const JsonValue& json, T& out) {
    if (!json.is_object()) throw JsonRecordError("expected an object");
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    auto found = json.find(field.name);
                    if (found == json.end() || found->is_null()) return;
                    ReadInto(*found, out.*(field.member), field.name);
                }(),
                ...);
        },
        JsonRecord<T>::fields);
}

template <class T>
void ReadInto(const JsonValue& json, T& out, const char* name) {
    auto fail = [&](const char* expected) {
        throw JsonRecordError(std::string("field \"") + name + "\": expected " + expected);
    };
    if constexpr (std::is_same_v<T, JsonValue>) {
        out = json;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) fail("a bool");
        out = json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!json.is_number_integer()) fail("an integer");
        out = json.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) fail("a number");
        out = json.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) fail("a string");
        out = json.get<std::string>();
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type value{};
        ReadInto(json, value, name);
        out = std::move(value);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) fail("a list");
        T list;
        for (const auto& item : json) {
            typename T::value_type value{};
            if (!item.is_null()) ReadInto(item, value, name);
            list.push_back(std::move(value));
        }
        out = std::move(list);
    } else {
        static_assert(IsJsonRecord<T>::value, "field type has no JSON mapping");
        ReadRecordFields(json, out);
    }
}

template <class T>
JsonValue WriteValue(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return value ? WriteValue(*value) : JsonValue();
    } else if constexpr (IsVector<T>::value) {
        JsonValue list = JsonValue::array();
        for (const auto& item : value) list.push_back(WriteValue(item));
        return list;
    } else if constexpr (IsJsonRecord<T>::value) {
        JsonValue object = JsonValue::object();
        std::apply([&](const auto&... field) { ((object[field.name] = WriteValue(value.*(field.member))), ...); },
                   JsonRecord<T>::fields);
        return object;
    } else {
        return JsonValue(value);
    }
}

} // namespace detail

// Fills a record from parsed JSON; throws JsonRecordError on a value of the wrong kind.
template <class T>
T JsonToRecord(const JsonValue& json) {
    T record{};
    detail::ReadRecordFields(json, record);
    return record;
}

// Parses text into a record; nothing (logged) when the text is malformed or does not fit.
template <class T>
std::optional<T> ReadJsonRecord(std::string_view text, std::string_view what = "JSON record") {
    auto json = Json::Parse(text, what);
    if (!json) return std::nullopt;
    try {
        return JsonToRecord<T>(*json);
    } catch (const JsonRecordError& e) {
        LogJsonRecordError(what, e.what());
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        LogJsonRecordError(what, e.what());
        return std::nullopt;
    }
}

template <class T>
JsonValue RecordToJson(const T& record) {
    return detail::WriteValue(record);
}

} // namespace engine

/*
 * Switches on the value's kind and reads the payload with the matching type; floating-point kinds
 * go through Shortest.
 */
#include "src/foundation/ValueText.h"

#include <charconv>

namespace {

template <class T>
std::string Shortest(T number) {
    char buffer[64];
    // Without a precision, std::to_chars writes the fewest digits that read back as the same
    // number: the float 0.1f gives 0.1, not 0.10000000149.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

std::string ValueText(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null: return "";
    case Value::Kind::String: return v.utf8();
    case Value::Kind::Bool: return v.get<bool>() ? "True" : "False";
    case Value::Kind::Byte: return std::to_string(v.get<std::uint8_t>());
    case Value::Kind::Int16: return std::to_string(v.get<std::int16_t>());
    case Value::Kind::UInt16: return std::to_string(v.get<std::uint16_t>());
    case Value::Kind::Int32: return std::to_string(v.get<std::int32_t>());
    case Value::Kind::UInt32: return std::to_string(v.get<std::uint32_t>());
    case Value::Kind::Int64: return std::to_string(v.get<std::int64_t>());
    case Value::Kind::UInt64: return std::to_string(v.get<std::uint64_t>());
    // The single UTF-16 unit is wrapped in a string for the converter, so a non-ASCII char comes
    // out as several bytes.
    case Value::Kind::Char: return Utf16ToUtf8(std::u16string(1, v.get<char16_t>()));
    case Value::Kind::Float32: return Shortest(v.get<float>());
    case Value::Kind::Float64: return Shortest(v.get<double>());
    default: return Value::KindName(v.kind());
    }
}

#pragma once
// Culture-independent number texts shared by the storage formats.
//
// Written: integers as decimal digits with "-" for negatives; floats in the general format with
// at most 7 (float) or 15 (double) significant digits, "." as decimal point, no trailing zeros,
// scientific form ("1.234568E+07", "1E-05") when the decimal exponent is below -4 or at least
// the precision; "NaN", "Infinity", "-Infinity".
// Read: optional white space around, optional sign, digits with an optional "." part and an
// optional exponent; the three special texts. Anything else, or a value out of range, fails.

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "src/framework/core/EnumNames.h"

namespace Game::Shapes::Engine::Serialization {

std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

template <class T>
std::string FormatInteger(T value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

// A decimal integer of type T: white space around, an optional leading "+" or "-".
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    static_assert(std::is_integral_v<T>);
    text = Common::detail::TrimSpaces(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (negative) {
        if constexpr (std::is_unsigned_v<T>) {
            if (magnitude != 0) return std::nullopt; // "-0" is zero
            return T(0);
        } else {
            const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;
            if (magnitude > limit) return std::nullopt;
            if (magnitude == limit) return std::numeric_limits<T>::min();
            return static_cast<T>(-static_cast<std::int64_t>(magnitude));
        }
    }
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(magnitude);
}

} // namespace Game::Shapes::Engine::Serialization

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
// The same texts written into `out`, which holds at least kNumberTextSize bytes; return the end.
inline constexpr std::size_t kNumberTextSize = 48;
char* FormatFloat(char* out, float value);
char* FormatDouble(char* out, double value);
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// A plain decimal ("-12.5", no exponent) at the start of `text`, short enough that its value is
// one exact integer divided by one exact power of ten: a single correctly rounded division then
// gives what the general conversion gives. Returns the length read, or 0 (value untouched) when
// the start is no such decimal; the caller checks what follows.
template <class T>
std::size_t ParseShortDecimalPrefix(std::string_view text, T& value) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    constexpr std::size_t kMaxDigits = std::is_same_v<T, float> ? 7 : 15; // below 2^24 / 2^53
    constexpr std::size_t kMaxScale = std::is_same_v<T, float> ? 10 : 22; // exact powers of ten
    static constexpr T kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    // Digits, then an optional point and more digits. The mantissa may wrap for long texts,
    // which the digit count then refuses.
    std::uint64_t mantissa = 0;
    const char* const whole = p;
    while (p < end && static_cast<unsigned>(*p - '0') < 10) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    std::size_t scale = 0;
    std::size_t digits = static_cast<std::size_t>(p - whole);
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        while (p < end && static_cast<unsigned>(*p - '0') < 10)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        scale = static_cast<std::size_t>(p - fraction);
        digits += scale;
    }
    if (digits == 0 || digits > kMaxDigits || scale > kMaxScale) return 0;
    // An exponent or a second point makes it no plain decimal.
    if (p < end && (*p == 'e' || *p == 'E' || *p == '.')) return 0;
    const T magnitude = static_cast<T>(static_cast<std::int64_t>(mantissa)) / kPow10[scale];
    value = negative ? -magnitude : magnitude;
    return static_cast<std::size_t>(p - text.data());
}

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
    // The usual case: a few digits, nothing around them.
    if (!text.empty() && text.size() <= 9 && text[0] >= '0' && text[0] <= '9') {
        std::uint32_t small = 0;
        std::size_t i = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) small = small * 10 + static_cast<unsigned>(text[i] - '0');
        if (i == text.size()) {
            if (small > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
            return static_cast<T>(small);
        }
    }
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

#include "src/framework/serialization/InvariantText.h"

#include <bit>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Game::Shapes::Engine::Serialization {

namespace {

// The general format from significant digits (no trailing zeros) and a decimal exponent, into
// `out` (kNumberTextSize bytes); returns the end.
char* Layout(char* out, bool negative, const char* digits, int count, int exponent, int precision) {
    char* o = out;
    if (negative) *o++ = '-';
    if (exponent < -4 || exponent >= precision) {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            for (int k = 1; k < count; ++k) *o++ = digits[k];
        }
        *o++ = 'E';
        *o++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) *o++ = '0';
        o = std::to_chars(o, out + kNumberTextSize, magnitude).ptr;
    } else if (exponent < 0) {
        *o++ = '0';
        *o++ = '.';
        for (int k = 0; k < -exponent - 1; ++k) *o++ = '0';
        for (int k = 0; k < count; ++k) *o++ = digits[k];
    } else {
        const int intDigits = exponent + 1;
        if (count <= intDigits) {
            for (int k = 0; k < count; ++k) *o++ = digits[k];
            for (int k = count; k < intDigits; ++k) *o++ = '0';
        } else {
            for (int k = 0; k < intDigits; ++k) *o++ = digits[k];
            *o++ = '.';
            for (int k = intDigits; k < count; ++k) *o++ = digits[k];
        }
    }
    return o;
}

char* Copy(char* out, std::string_view text) {
    for (char c : text) *out++ = c;
    return out;
}

// Splits to_chars' scientific text ("-1.25e+03") into its digits (trailing zeros dropped) and
// exponent; returns the digit count.
int SplitScientific(const char* p, const char* end, bool& negative, char (&digits)[40], int& exponent) {
    negative = *p == '-';
    if (negative) ++p;
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.' && count < 40) digits[count++] = *p;
    exponent = 0;
    if (p < end) {
        ++p; // 'e'
        bool expNegative = false;
        if (p < end && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
        for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
        if (expNegative) exponent = -exponent;
    }
    while (count > 1 && digits[count - 1] == '0') --count;
    return count;
}

char* FormatGeneral(char* out, double value, int precision) {
    if (std::isnan(value)) return Copy(out, "NaN");
    if (std::isinf(value)) return Copy(out, value > 0 ? "Infinity" : "-Infinity");
    if (value == 0) return Copy(out, "0");
    // Rounded significant digits and the decimal exponent, from one conversion.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
    bool negative = false;
    char digits[40];
    int exponent = 0;
    const int count = SplitScientific(buffer, written.ptr, negative, digits, exponent);
    return Layout(out, negative, digits, count, exponent, precision);
}

// Powers of ten that a double holds exactly.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Scales by a power of ten a double holds exactly (|power| <= 22).
double ScaleByPow10(double value, int power) { return power >= 0 ? value * kPow10[power] : value / kPow10[-power]; }

// A float's text rounded to 7 significant digits, without the general rounding conversion for
// nearly all floats: the float scaled to 7 integer digits is exact to about 1e-9 in double, so
// rounding it gives the digits unless it lies almost halfway between two (then, and for sizes
// outside 1e-16..1e28, the rounding conversion decides).
char* FormatFloat7(char* out, float value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    if (std::isfinite(magnitude) && magnitude != 0) {
        // A first guess of the decimal exponent from the binary one (every float is a normal
        // double), times log10(2) in fixed point: at most one off, which the loop corrects.
        const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
        int exponent = (binary * 78913) >> 18;
        double scaled = 0;
        bool inRange = false;
        for (int attempt = 0; attempt < 3 && exponent >= -16 && exponent <= 28; ++attempt) {
            scaled = ScaleByPow10(magnitude, 6 - exponent);
            if (scaled >= 1e7) {
                ++exponent;
            } else if (scaled < 1e6) {
                --exponent;
            } else {
                inRange = true;
                break;
            }
        }
        // In range, the scaled value is below 1e7: truncation is its floor.
        const auto truncated = inRange ? static_cast<std::uint32_t>(scaled) : 0u;
        const double fraction = scaled - truncated;
        if (inRange && std::fabs(fraction - 0.5) > 1e-6) {
            std::uint32_t rounded = truncated + (fraction > 0.5 ? 1 : 0);
            if (rounded == 10'000'000) {
                rounded = 1'000'000;
                ++exponent;
            }
            // Trailing zeros off first, then the digits two at a time from the end.
            int count = 7;
            while (rounded % 10 == 0) {
                rounded /= 10;
                --count;
            }
            static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                             "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                             "8081828384858687888990919293949596979899";
            char digits[8];
            char* d = digits + count;
            while (rounded >= 100) {
                d -= 2;
                std::memcpy(d, kPairs + (rounded % 100) * 2, 2);
                rounded /= 100;
            }
            if (rounded >= 10) {
                d -= 2;
                std::memcpy(d, kPairs + rounded * 2, 2);
            } else {
                *--d = static_cast<char>('0' + rounded);
            }
            return Layout(out, value < 0, digits, count, exponent, 7);
        }
    }
    return FormatGeneral(out, static_cast<double>(value), 7);
}

// Checks the decimal form by hand: from_chars alone would also take "inf", "nan" and hex.
bool IsDecimalNumber(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

template <class T>
bool ParseShortDecimal(std::string_view t, T& value) {
    return !t.empty() && ParseShortDecimalPrefix(t, value) == t.size();
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
    if (T quick; ParseShortDecimal(text, quick)) return quick; // the usual case, untrimmed
    text = Common::detail::TrimSpaces(text);
    if (T quick; ParseShortDecimal(text, quick)) return quick;
    if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
    if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<T>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<T>::infinity();
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (!IsDecimalNumber(text)) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow fails.
        const double probe = std::strtod(std::string(text).c_str(), nullptr);
        if (std::isinf(probe) || std::fabs(probe) > static_cast<double>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return T(0);
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

} // namespace

char* FormatFloat(char* out, float value) { return FormatFloat7(out, value); }
char* FormatDouble(char* out, double value) { return FormatGeneral(out, value, 15); }
std::string FormatFloat(float value) {
    char out[kNumberTextSize];
    return std::string(out, FormatFloat7(out, value));
}
std::string FormatDouble(double value) {
    char out[kNumberTextSize];
    return std::string(out, FormatGeneral(out, value, 15));
}
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }

} // namespace Game::Shapes::Engine::Serialization

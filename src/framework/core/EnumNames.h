#pragma once
// Declared names of enum members, for storage formats that write enums by name.
//
//   enum class Side { Left, Right };
//   template <> struct Game::Shapes::Engine::Common::EnumInfo<Side> {
//       static constexpr EnumMember<Side> members[] = {{"Left", Side::Left}, {"Right", Side::Right}};
//   };
//
// Members are listed in the order of their values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Game::Shapes::Engine::Common {

template <class E>
struct EnumMember {
    std::string_view name;
    E value;
};

template <class E>
struct EnumInfo; // specialize with `static constexpr EnumMember<E> members[]`

namespace detail {
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string_view TrimSpaces(std::string_view text);
// A decimal integer with optional white space around and an optional sign.
std::optional<std::int64_t> ParseDecimalInt64(std::string_view text);
} // namespace detail

// The declared name, or the decimal value for a value without a member.
template <class E>
std::string EnumName(E value) {
    for (const auto& m : EnumInfo<E>::members)
        if (m.value == value) return std::string(m.name);
    return std::to_string(static_cast<std::int64_t>(value));
}

// A member name (letter case ignored when asked), a decimal number (its numeric value), or a
// comma-separated list of names (their values combined as flags).
template <class E>
bool TryParseEnum(std::string_view text, bool ignoreCase, E& value) {
    using U = std::underlying_type_t<E>;
    // One plain name, as stored files hold: the same first match, without trimming or splitting.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    // With no comma in any member name, a matched name holds none either, so the text is only
    // searched for commas (a list) once no member matched.
    constexpr bool commaFreeNames = [] {
        for (const auto& m : EnumInfo<E>::members)
            if (m.name.find(',') != std::string_view::npos) return false;
        return true;
    }();
    if (!text.empty() && !space(text.front()) && !space(text.back()) && !(text[0] >= '0' && text[0] <= '9') &&
        text[0] != '-' && text[0] != '+' && (commaFreeNames || text.find(',') == std::string_view::npos)) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        for (const auto& m : EnumInfo<E>::members) {
            bool same = m.name.size() == text.size();
            for (std::size_t i = 0; same && i < text.size(); ++i)
                same = ignoreCase ? lower(m.name[i]) == lower(text[i]) : m.name[i] == text[i];
            if (same) {
                value = m.value;
                return true;
            }
        }
        if (!commaFreeNames || text.find(',') == std::string_view::npos) return false;
    }
    text = detail::TrimSpaces(text);
    if (text.empty()) return false;
    if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == '+') {
        auto n = detail::ParseDecimalInt64(text);
        if (!n) return false;
        value = static_cast<E>(static_cast<U>(*n));
        return true;
    }
    std::uint64_t bits = 0;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view part = detail::TrimSpaces(text.substr(0, comma));
        bool found = false;
        for (const auto& m : EnumInfo<E>::members) {
            if (ignoreCase ? detail::EqualsIgnoreCase(m.name, part) : m.name == part) {
                bits |= static_cast<std::uint64_t>(static_cast<U>(m.value));
                found = true;
                break;
            }
        }
        if (!found) return false;
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    value = static_cast<E>(static_cast<U>(bits));
    return true;
}

} // namespace Game::Shapes::Engine::Common

/*
 * Compares, trims and parses enum text for TryParseEnum, using plain ASCII rules that do not
 * depend on the locale.
 */
#include "src/framework/core/EnumNames.h"

#include <charconv>

namespace Game::Shapes::Engine::Common::detail {

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
} // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int64_t> ParseDecimalInt64(std::string_view text) {
    text = TrimSpaces(text);
    // std::from_chars takes a minus but no plus, so the plus is removed by hand; "+-5" is refused
    // here, as it would otherwise read as -5.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text[0] == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used: " +12 " gives 12, while "12x" and numbers beyond 64 bits give
    // nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace Game::Shapes::Engine::Common::detail

#pragma once
// Positional formatting: replaces "{0}", "{1}", ... with the arguments' text and nothing
// else (no printf-style interpretation; unknown or malformed braces stay as written).

#include <sstream>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string FormatPositional(std::string_view pattern, const std::vector<std::string>& args);

template <class T>
std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else {
        std::ostringstream s;
        s << value;
        return s.str();
    }
}

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatPositional(pattern, std::vector<std::string>{ToText(args)...});
}

} // namespace engine

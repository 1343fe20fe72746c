/*
 * Tests a dotted version against a range by cutting all three strings at their dots and comparing
 * the numbers at equal positions. Parts are parsed only when the loop reaches them, so an early
 * false leaves later ones unchecked.
 */
#include "src/foundation/VersionInterval.h"

#include <charconv>
#include <stdexcept>
#include <utility>
#include <vector>

namespace _Scripts {

namespace {

// Keeps empty parts: "1..2" gives "1", "" and "2". ParsePart rejects the empty one.
std::vector<std::string> SplitAtDots(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type begin = 0;
    while (true) {
        auto dot = text.find('.', begin);
        parts.push_back(text.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin));
        if (dot == std::string::npos) return parts;
        begin = dot + 1;
    }
}

int ParsePart(const std::vector<std::string>& parts, int index, const std::string& whole) {
    if (index >= static_cast<int>(parts.size()))
        throw std::invalid_argument("version \"" + whole + "\" has no part " + std::to_string(index));
    const std::string& part = parts[static_cast<std::size_t>(index)];
    int value = 0;
    const char* first = part.data();
    const char* last = first + part.size();
    // std::from_chars does not accept a leading plus.
    if (first != last && *first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // The whole part must be consumed, so "4b" throws although its 4 parses.
    if (first == last || error != std::errc() || end != last)
        throw std::invalid_argument("version \"" + whole + "\" has a non-numeric part \"" + part + "\"");
    return value;
}

} // namespace

VersionInterval::VersionInterval(std::string start, std::string end) : Start(std::move(start)), End(std::move(end)) {}

bool VersionInterval::Contains(const std::string& version, int depth) const {
    const auto startParts = SplitAtDots(Start);
    const auto versionParts = SplitAtDots(version);
    const auto endParts = SplitAtDots(End);
    for (int i = 0; i < depth; ++i) {
        const int part = ParsePart(versionParts, i, version);
        // From 1.4 to 2.1 at depth 2, version 1.9 is outside, because 9 exceeds 1.
        if (part < ParsePart(startParts, i, Start) || part > ParsePart(endParts, i, End)) return false;
    }
    return true;
}

} // namespace _Scripts

#pragma once
// Splits UI text with rich-text tags into runs of one style. Understood tags: <size=N>,
// <b>, <i>, <color=#RRGGBB[AA]> and their closing forms; anything else stays literal text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
    std::string text;
    int size = 14;
    bool bold = false;
    bool italic = false;
    bool hasColor = false;
    Color color;
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text, int baseSize, bool baseBold, bool baseItalic);
    // The text without the tags Parse understands.
    static std::string Strip(std::string_view text);
    // True when the text has tags Parse understands.
    static bool HasTags(std::string_view text);
};

} // namespace engine

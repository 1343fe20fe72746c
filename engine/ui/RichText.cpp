/*
 * Parses tagged text in one left-to-right scan: each '<' either opens a complete known tag, which
 * changes the style state and closes the current run, or is kept as literal text. Strip and
 * HasTags use the same tag reader, so all three agree on what counts as a tag. No state is kept
 * between calls.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

enum class TagKind { Size, SizeEnd, Bold, BoldEnd, Italic, ItalicEnd, Color, ColorEnd };

struct Tag {
    TagKind kind;
    int size = 0;
    Color color;
    std::size_t length = 0;
};

// Six digits leave alpha at 1, eight set it. "FF8000" gives 1, 128/255 (about 0.502), 0 and alpha
// 1.
std::optional<Color> ParseHexColour(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned value = 0;
        auto [p, ec] = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, value, 16);
        // from_chars stops at the first bad digit without an error, so "1G" would read as 1;
        // checking the end pointer refuses it.
        if (ec != std::errc() || p != hex.data() + i * 2 + 2) return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<Tag> ReadTag(std::string_view s) {
    if (s.empty() || s[0] != '<') return std::nullopt;
    std::size_t close = s.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = s.substr(1, close - 1);
    Tag tag;
    tag.length = close + 1;
    if (body == "b") tag.kind = TagKind::Bold;
    else if (body == "/b") tag.kind = TagKind::BoldEnd;
    else if (body == "i") tag.kind = TagKind::Italic;
    else if (body == "/i") tag.kind = TagKind::ItalicEnd;
    else if (body == "/size") tag.kind = TagKind::SizeEnd;
    else if (body == "/color") tag.kind = TagKind::ColorEnd;
    else if (body.starts_with("size=")) {
        std::string_view n = body.substr(5);
        int value = 0;
        auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
        // The end pointer check refuses trailing text such as "12px". A refused size makes the
        // whole tag literal text.
        if (ec != std::errc() || p != n.data() + n.size() || value <= 0 || value > 1000) return std::nullopt;
        tag.kind = TagKind::Size;
        tag.size = value;
    } else if (body.starts_with("color=#")) {
        auto c = ParseHexColour(body.substr(7));
        if (!c) return std::nullopt;
        tag.kind = TagKind::Color;
        tag.color = *c;
    } else {
        return std::nullopt;
    }
    return tag;
}

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, int baseSize, bool baseBold, bool baseItalic) {
    std::vector<TextRun> runs;
    // The base size stays at the bottom: a closing tag pops only above it, so sizes.back() is
    // valid even after stray closing tags.
    std::vector<int> sizes{baseSize};
    std::vector<Color> colours;
    // Counters rather than flags, so in "<b><b>x</b>y</b>" the y is still bold.
    int bold = 0, italic = 0;
    TextRun current{"", baseSize, baseBold, baseItalic, false, {}};
    // Stores the text gathered under the old style, then loads the new one, so it must run after
    // the tag has changed the stacks and counters. Adjacent tags produce no empty run, but a stray
    // "</b>" still splits "a</b>b" into two runs of equal style.
    auto flush = [&] {
        if (!current.text.empty()) runs.push_back(current);
        current.text.clear();
        current.size = sizes.back();
        current.bold = baseBold || bold > 0;
        current.italic = baseItalic || italic > 0;
        current.hasColor = !colours.empty();
        current.color = colours.empty() ? Color{} : colours.back();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        std::optional<Tag> tag = text[i] == '<' ? ReadTag(text.substr(i)) : std::nullopt;
        if (!tag) {
            // Only the one character is consumed, so in "a<<b>" the second '<' is still tried as a
            // tag.
            current.text.push_back(text[i++]);
            continue;
        }
        i += tag->length;
        switch (tag->kind) {
        case TagKind::Size: sizes.push_back(tag->size); break;
        case TagKind::SizeEnd: if (sizes.size() > 1) sizes.pop_back(); break;
        case TagKind::Bold: ++bold; break;
        case TagKind::BoldEnd: if (bold > 0) --bold; break;
        case TagKind::Italic: ++italic; break;
        case TagKind::ItalicEnd: if (italic > 0) --italic; break;
        case TagKind::Color: colours.push_back(tag->color); break;
        case TagKind::ColorEnd: if (!colours.empty()) colours.pop_back(); break;
        }
        flush();
    }
    if (!current.text.empty()) runs.push_back(current);
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text, 1, false, false)) out += r.text;
    return out;
}

bool RichText::HasTags(std::string_view text) {
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1))
        if (ReadTag(text.substr(i))) return true;
    return false;
}

} // namespace engine

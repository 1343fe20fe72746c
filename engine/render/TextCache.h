#pragma once
// Text to texture with SDL2_ttf. Glyphs are white on transparent; callers tint them with the
// vertex colour. Rendered texts are cached by (text, style) and dropped after a few frames unused.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlignment { Left, Center, Right };

struct TextStyle {
    std::string fontPath;         // empty: the default font (DejaVu Sans)
    int pixelSize = 14;
    bool bold = false;
    bool italic = false;
    int wrapWidth = 0;            // pixels; 0 breaks lines only at '\n'
    float lineSpacing = 1.0f;     // multiple of the font's line height
    TextAlignment alignment = TextAlignment::Left;
    bool operator==(const TextStyle&) const = default;
};

struct TextLayout {
    std::vector<std::string> lines;
    int width = 0;                // widest line, pixels
    int height = 0;               // all lines with spacing, pixels
    int lineHeight = 0;
};

class TextCache {
public:
    static TextCache& Shared();
    static const std::string& DefaultFontPath();

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for empty text or when the font cannot be opened (logged once per font).
    const Texture2D* Render(std::string_view utf8, const TextStyle& style);
    // Line breaking and size without rendering; empty layout when the font cannot be opened.
    TextLayout Layout(std::string_view utf8, const TextStyle& style);

    // Drops textures not used during the last `framesToKeep` frames; the render system calls it.
    void EndFrame(int framesToKeep = 120);
    std::size_t cachedCount() const { return entries_.size(); }

private:
    TTF_Font* Font(const TextStyle& style);
    struct Entry {
        std::unique_ptr<Texture2D> texture;
        std::uint64_t lastUsedFrame = 0;
    };
    struct FontEntry {
        TTF_Font* font = nullptr;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, FontEntry> fonts_;
    std::uint64_t frame_ = 0;
    bool ttfReady_ = false;
};

} // namespace engine

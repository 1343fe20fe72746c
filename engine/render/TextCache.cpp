/*
 * Renders styled text into white textures and keeps them for reuse. Render looks up a key made of
 * text and style; on a miss it has Layout break and measure the lines, then draws each line with
 * the font that Font opens and caches per style. The frame counter stamps each texture when it is
 * used, and EndFrame advances the counter and drops stale textures, while fonts stay open until
 * the cache is destroyed.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/RenderLog.h"

namespace engine {

namespace {

// Covers only what changes the opened font; wrapping, spacing and alignment are left to EntryKey
// so that texts differing in those share one font.
std::string StyleKey(const TextStyle& s) {
    return s.fontPath + '\x1f' + std::to_string(s.pixelSize) + '\x1f' + (s.bold ? 'b' : '-') + (s.italic ? 'i' : '-');
}

std::string EntryKey(std::string_view text, const TextStyle& s) {
    std::string key = StyleKey(s);
    key += '\x1f' + std::to_string(s.wrapWidth) + '\x1f' + std::to_string(s.lineSpacing) + '\x1f' +
           std::to_string(static_cast<int>(s.alignment)) + '\x1e';
    key.append(text);
    return key;
}

int TextWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy word wrap of one paragraph; a word wider than the limit gets a line of its own.
void WrapParagraph(TTF_Font* font, const std::string& paragraph, int wrapWidth, std::vector<std::string>& out) {
    // An empty paragraph measures 0 and passes through as one empty line, which preserves blank
    // lines.
    if (wrapWidth <= 0 || TextWidth(font, paragraph) <= wrapWidth) {
        out.push_back(paragraph);
        return;
    }
    std::string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t end = paragraph.find(' ', i);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(i, end - i);
        const std::string candidate = line.empty() ? word : line + ' ' + word;
        // With a limit of 50, "aa bb" at 45 stays together; if adding "cc" makes 70, "aa bb" is
        // stored and "cc" starts the next line. The check for an empty line stops an overlong
        // first word from storing a blank line before it.
        if (!line.empty() && TextWidth(font, candidate) > wrapWidth) {
            out.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        i = end + 1;
    }
    out.push_back(line);
}

} // namespace

TextCache& TextCache::Shared() {
    static TextCache cache;
    return cache;
}

const std::string& TextCache::DefaultFontPath() {
    static const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return path;
}

TextCache::TextCache() = default;

TextCache::~TextCache() {
    entries_.clear();
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
}

TTF_Font* TextCache::Font(const TextStyle& style) {
    if (!ttfReady_) {
        // Starts SDL_ttf only if it is not already running. A failed start leaves ttfReady_ false,
        // so the next call tries again.
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            render_detail::LogError(std::string("Text: SDL_ttf could not start: ") + TTF_GetError());
            return nullptr;
        }
        ttfReady_ = true;
    }
    const std::string key = StyleKey(style);
    auto it = fonts_.find(key);
    // May return null for a font that failed to open earlier.
    if (it != fonts_.end()) return it->second.font;
    const std::string& path = style.fontPath.empty() ? DefaultFontPath() : style.fontPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), std::clamp(style.pixelSize, 1, 512));
    if (!font) {
        render_detail::LogError("Text: cannot open font " + path + ": " + TTF_GetError());
    } else {
        TTF_SetFontStyle(font, (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0));
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    fonts_[key].font = font;   // a failed font stays null so the error is logged once
    return font;
}

TextLayout TextCache::Layout(std::string_view utf8, const TextStyle& style) {
    TextLayout layout;
    TTF_Font* font = Font(style);
    if (!font) return layout;
    std::string text(utf8);
    // Dropping carriage returns makes "\r\n" count as a single break.
    std::erase(text, '\r');
    std::size_t start = 0;
    // Runs at least once and keeps a trailing break: "a\n" gives "a" and an empty line. The list
    // of lines is therefore never empty when the height is computed below.
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        WrapParagraph(font, text.substr(start, nl == std::string::npos ? std::string::npos : nl - start),
                      style.wrapWidth, layout.lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    layout.lineHeight = TTF_FontLineSkip(font);
    const int advance = std::max(1, static_cast<int>(std::lround(layout.lineHeight * style.lineSpacing)));
    for (const auto& line : layout.lines) layout.width = std::max(layout.width, TextWidth(font, line));
    // The last line counts with its full font height, not the advance: three lines with advance 30
    // and font height 22 need 2 * 30 + 22 = 82 pixels.
    layout.height = advance * static_cast<int>(layout.lines.size() - 1) + TTF_FontHeight(font);
    return layout;
}

// The cache owns the returned texture, so the pointer is good only until EndFrame drops the entry.
// Null results are not stored.
const Texture2D* TextCache::Render(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    const std::string key = EntryKey(utf8, style);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsedFrame = frame_;
        return it->second.texture.get();
    }
    const TextLayout layout = Layout(utf8, style);
    TTF_Font* font = Font(style);
    if (!font || layout.width <= 0 || layout.height <= 0) return nullptr;

    auto texture = std::make_unique<Texture2D>(layout.width, layout.height);
    texture->name = "Text";
    texture->filterMode = FilterMode::Bilinear;
    PixelBuffer& px = texture->mutablePixels();
    px.fill({255, 255, 255, 0});   // white under the coverage keeps filtered edges from darkening
    // Must match the advance in Layout, or lines would not fit the height computed there.
    const int advance = std::max(1, static_cast<int>(std::lround(layout.lineHeight * style.lineSpacing)));
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i];
        if (line.empty()) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!glyphs) continue;
        // RGBA32 stores bytes in the order r, g, b, a, which lets the rows be read as Color32
        // below.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!rgba) continue;
        const int x0 = style.alignment == TextAlignment::Left     ? 0
                       : style.alignment == TextAlignment::Center ? (layout.width - rgba->w) / 2
                                                                  : layout.width - rgba->w;
        const int top = static_cast<int>(i) * advance;   // from the top of the texture
        for (int y = 0; y < rgba->h; ++y) {
            // Surface rows run downwards and texture rows upwards: in a texture 40 high, the first
            // row lands in row 39.
            const int row = layout.height - 1 - (top + y);
            if (row < 0 || row >= px.height) continue;
            const auto* src = static_cast<const Color32*>(rgba->pixels) + std::size_t(y) * (rgba->pitch / 4);
            for (int x = 0; x < rgba->w; ++x) {
                const int dx = x0 + x;
                if (dx < 0 || dx >= px.width) continue;
                Color32& d = px.at(dx, row);
                // Keeping the stronger coverage stops a line's transparent pixels from erasing a
                // neighbour when tight spacing makes them overlap.
                if (src[x].a > d.a) d = src[x];
            }
        }
        SDL_FreeSurface(rgba);
    }
    texture->Apply();
    Entry& entry = entries_[key];
    entry.texture = std::move(texture);
    entry.lastUsedFrame = frame_;
    return entry.texture.get();
}

void TextCache::EndFrame(int framesToKeep) {
    ++frame_;
    // With 120 frames to keep, a text last used in frame 10 survives at frame 130 and goes at 131.
    std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.lastUsedFrame > std::uint64_t(framesToKeep); });
}

} // namespace engine

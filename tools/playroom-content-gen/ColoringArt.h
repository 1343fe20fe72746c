#pragma once
// The coloring book's generated content: outline pages (black line art on transparent paper),
// their page-selection icons, pattern and sticker pictures, drawing sounds and music.
//
//   <builtin>/coloring/pages/<page>.png  1024x768   coloring/icons/<page>.png  440x330
//   coloring/patterns/pattern<i>.png 64x64         coloring/stickers/sticker<i>.png 128x128
//   coloring/sounds/<tool>.wav                     coloring/music/track<i>.wav

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace content_gen {

struct ColoringPageArt {
    std::string_view section;  // "animals", "vehicles" or "shapes"
    std::string_view name;
};

inline constexpr std::array<ColoringPageArt, 12> kColoringPages{{
    {"animals", "cat"}, {"animals", "fish"}, {"animals", "bird"}, {"animals", "turtle"},
    {"vehicles", "car"}, {"vehicles", "boat"}, {"vehicles", "rocket"}, {"vehicles", "train"},
    {"shapes", "star"}, {"shapes", "heart"}, {"shapes", "house"}, {"shapes", "flower"},
}};
inline constexpr int kColoringPatterns = 6;
inline constexpr int kColoringStickers = 8;
inline constexpr int kColoringMusicTracks = 3;
inline constexpr std::array<std::string_view, 5> kColoringSounds{"brush", "crayon", "spray", "sticker", "pattern"};

// `width` x `height` of the page's line art (the page is drawn in a 1024x768 design space and
// scaled); `onWhite` puts it on white paper, otherwise the paper is transparent (pages, and the
// icons, which lie over the kept preview of what the child painted).
engine::PixelBuffer ColoringPage(std::string_view name, int width, int height, bool onWhite);
engine::PixelBuffer ColoringPattern(int index);
engine::PixelBuffer ColoringSticker(int index);
std::vector<float> ColoringSound(std::string_view tool);
std::vector<float> ColoringMusic(int index);

} // namespace content_gen

#pragma once
// RGBA8 pixels with the lowest row first, so that (0, 0) is the bottom-left pixel like screen and
// texture coordinates. Every texture, render target and frame buffer keeps its pixels in one of these.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h, Color32 fill = {0, 0, 0, 0})
        : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    bool empty() const { return pixels.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Color32& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Color32& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Color32* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const Color32* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    void fill(Color32 c) { std::fill(pixels.begin(), pixels.end(), c); }
};

} // namespace engine

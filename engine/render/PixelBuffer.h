#pragma once
// RGBA8 pixels with the lowest row first, so that (0, 0) is the bottom-left pixel like screen and
// texture coordinates. Every texture, render target and frame buffer keeps its pixels in one of these.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    void fill(Color32 c) { FillPixels(pixels.data(), pixels.size(), c); }

    // Sets the pixels of columns [x, x + w) on rows [y, y + h); the rectangle must lie inside.
    void fillRect(int x, int y, int w, int h, Color32 c) {
        if (w <= 0 || h <= 0) return;
        if (x == 0 && w == width) {  // whole rows lie one after another
            FillPixels(row(y), static_cast<std::size_t>(w) * static_cast<std::size_t>(h), c);
            return;
        }
        const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(Color32);
        FillPixels(row(y) + x, static_cast<std::size_t>(w), c);
        for (int r = y + 1; r < y + h; ++r) std::memcpy(static_cast<void*>(row(r) + x), row(y) + x, rowBytes);
    }

    // A plain loop over 4-byte pixels runs a store per pixel; clearing whole frames that way cost a good
    // part of every headless frame. Block copies of the first filled pixels run at memory speed.
    static void FillPixels(Color32* first, std::size_t count, Color32 c) {
        if (c.r == c.g && c.g == c.b && c.b == c.a) {
            std::memset(static_cast<void*>(first), c.r, count * sizeof(Color32));
            return;
        }
        const std::size_t seed = std::min<std::size_t>(count, 16);
        for (std::size_t i = 0; i < seed; ++i) first[i] = c;
        for (std::size_t done = seed; done < count;) {
            const std::size_t n = std::min(done, count - done);
            std::memcpy(static_cast<void*>(first + done), first, n * sizeof(Color32));
            done += n;
        }
    }
};

} // namespace engine

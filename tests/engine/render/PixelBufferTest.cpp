#include <gtest/gtest.h>

#include "engine/render/PixelBuffer.h"

namespace engine {
namespace {

// Every pixel inside the rectangle has the fill, every other one keeps the background, for fills
// whose bytes are equal and for ones whose bytes differ, over lengths around the block sizes.
TEST(PixelBuffer, FillRectSetsExactlyTheRectangle) {
    struct Case {
        int width, height, x, y, w, h;
    };
    const Case cases[] = {
        {40, 7, 0, 0, 40, 7},    // the whole buffer
        {40, 7, 0, 2, 40, 3},    // whole rows
        {40, 7, 3, 1, 33, 5},    // a block inside
        {37, 5, 36, 4, 1, 1},    // one pixel in the corner
        {17, 3, 1, 0, 16, 3},    // just past the first block
        {300, 2, 5, 1, 290, 1},  // many doublings
        {8, 8, 2, 2, 0, 4},      // empty
    };
    const Color32 background{1, 2, 3, 4};
    for (const Color32 fill : {Color32{9, 8, 7, 6}, Color32{0, 0, 0, 0}, Color32{255, 255, 255, 255}}) {
        for (const Case& c : cases) {
            PixelBuffer buffer(c.width, c.height, background);
            buffer.fillRect(c.x, c.y, c.w, c.h, fill);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                    ASSERT_EQ(buffer.at(x, y), inside ? fill : background)
                        << c.width << "x" << c.height << " rect " << c.x << "," << c.y << " " << c.w << "x" << c.h
                        << " at " << x << "," << y << " fill " << int(fill.r);
                }
        }
    }
}

TEST(PixelBuffer, FillCoversEveryPixel) {
    PixelBuffer buffer(33, 3, Color32{1, 1, 1, 1});
    buffer.fill(Color32{10, 20, 30, 40});
    for (const Color32& p : buffer.pixels) ASSERT_EQ(p, (Color32{10, 20, 30, 40}));
}

} // namespace
} // namespace engine

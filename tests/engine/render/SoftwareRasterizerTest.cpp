/*
 * Tests the software rasterizer pixel by pixel: which pixels a shape covers, how texels and
 * colours combine, how clips nest and what happens to unusable geometry. Each test fills a
 * DrawList, draws it into a PixelBuffer with a known background and compares the result with
 * values worked out by hand. Most use DrawSerial, the plain single-call path. The last test then
 * takes that path as the reference for the threaded one and for the scalar loops.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// Adds 1 for each exact match, so a pixel that is slightly off in colour is not counted.
int CountColour(const PixelBuffer& p, Color32 c) {
    int n = 0;
    for (const Color32& px : p.pixels) n += px == c;
    return n;
}

TEST(SoftwareRasterizer, RectCoversExactlyThePixelsWhoseCentresItContains) {
    struct Case {
        Rect rect;
        int x0, y0, x1, y1;   // covered pixel range, end exclusive
    };
    // A pixel belongs to a rectangle if its centre does, with the start included and the end
    // excluded. In the last case pixel 9 has its centre at 9.5, just before the edge at 9.6, so
    // nothing is drawn although the rectangle overlaps the target.
    const Case cases[] = {
        {{2, 3, 4, 2}, 2, 3, 6, 5},
        {{2.4f, 3.6f, 1.2f, 1.0f}, 2, 4, 4, 5},   // centres 2.5 and 3.5 inside [2.4, 3.6); 4.5 in [3.6, 4.6)
        {{-5, -5, 8, 7}, 0, 0, 3, 2},            // clipped by the target
        {{9.6f, 9.6f, 10, 10}, 10, 10, 10, 10},  // entirely outside
    };
    for (const Case& c : cases) {
        PixelBuffer target(10, 10, kBlack);
        DrawList list;
        list.AddRect(nullptr, c.rect, {0, 0, 1, 1}, kWhite);
        SoftwareRasterizer::DrawSerial(list, target);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                ASSERT_EQ(target.at(x, y) == kWhite, inside) << "rect " << c.rect.x << "," << c.rect.y << " pixel " << x << "," << y;
            }
    }
}

TEST(SoftwareRasterizer, SharedEdgesOfARotatedQuadAreBlendedOnce) {
    // Half-transparent white over black: a pixel drawn twice would be brighter than 128.
    PixelBuffer target(64, 64, kBlack);
    DrawList list;
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    Vector2 corners[4];
    const Vector2 local[4] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    // Turns the square by 0.5 radians about (32, 32). Its corners lie about 28.3 pixels from
    // there, so the 64-pixel target cuts nothing off and the area check below holds.
    for (int i = 0; i < 4; ++i) corners[i] = {32 + local[i].x * c - local[i].y * s, 32 + local[i].x * s + local[i].y * c};
    list.AddQuad(nullptr, corners, {0, 0, 1, 1}, {255, 255, 255, 128});
    SoftwareRasterizer::DrawSerial(list, target);
    int covered = 0;
    for (const Color32& px : target.pixels) {
        // One blend over black gives 128, and a second would give about 192. Allowing just 0 and
        // 128 therefore finds double drawing along the diagonal shared by the two triangles.
        ASSERT_TRUE(px.r == 0 || px.r == 128) << int(px.r);
        covered += px.r == 128;
    }
    EXPECT_NEAR(covered, 40 * 40, 40);   // area of the square, give or take its border
}

TEST(SoftwareRasterizer, TexturedQuadMapsTexelsWithTheLowestRowAtTheBottom) {
    Texture2D texture(2, 2);
    texture.SetPixel32(0, 0, {255, 0, 0, 255});
    texture.SetPixel32(1, 0, {0, 255, 0, 255});
    texture.SetPixel32(0, 1, {0, 0, 255, 255});
    texture.SetPixel32(1, 1, {255, 255, 0, 255});
    PixelBuffer target(8, 8, kBlack);
    DrawList list;
    list.AddRect(&texture, {0, 0, 8, 8}, {0, 0, 1, 1}, kWhite);
    SoftwareRasterizer::DrawSerial(list, target);
    EXPECT_EQ(target.at(1, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(target.at(6, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(target.at(1, 6), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(target.at(6, 6), (Color32{255, 255, 0, 255}));

    // A sub-rectangle of the texture (a sprite in an atlas) shows only that texel.
    list.Clear();
    // The source rectangle is given as position and size, so this is the upper right texel alone.
    // All 64 pixels must match exactly, which means that neighbouring texels may not bleed in at
    // the edges.
    list.AddRect(&texture, {0, 0, 8, 8}, {0.5f, 0.5f, 0.5f, 0.5f}, kWhite);
    SoftwareRasterizer::DrawSerial(list, target);
    EXPECT_EQ(CountColour(target, {255, 255, 0, 255}), 64);
}

TEST(SoftwareRasterizer, BlendModesAndTint) {
    struct Case {
        BlendMode mode;
        Color32 dst, src, expected;
    };
    // Alpha 128 over black gives 128, and alpha 0 leaves the background as it was. Over a fully
    // transparent target, red at alpha 64 is stored as 64 with alpha 64, so the colour comes out
    // already scaled by its alpha. Additive caps 200 + 100 at 255. Opaque copies all four
    // channels, alpha included.
    const Case cases[] = {
        {BlendMode::Alpha, {0, 0, 0, 255}, {255, 255, 255, 128}, {128, 128, 128, 255}},
        {BlendMode::Alpha, {200, 100, 0, 255}, {0, 0, 200, 0}, {200, 100, 0, 255}},
        {BlendMode::Alpha, {0, 0, 0, 0}, {255, 0, 0, 64}, {64, 0, 0, 64}},
        {BlendMode::Additive, {200, 10, 0, 255}, {100, 100, 100, 255}, {255, 110, 100, 255}},
        {BlendMode::Opaque, {1, 2, 3, 4}, {9, 8, 7, 6}, {9, 8, 7, 6}},
    };
    for (const Case& c : cases) {
        PixelBuffer target(2, 2, c.dst);
        DrawList list;
        list.AddRect(nullptr, {0, 0, 2, 2}, {0, 0, 1, 1}, c.src, c.mode);
        SoftwareRasterizer::DrawSerial(list, target);
        EXPECT_EQ(target.at(1, 1), c.expected) << int(c.mode) << " src a " << int(c.src.a);
    }
    // Vertex colour multiplies the texel.
    Texture2D texture(1, 1);
    texture.SetPixel32(0, 0, {200, 100, 50, 255});
    PixelBuffer target(2, 2, kBlack);
    DrawList list;
    list.AddRect(&texture, {0, 0, 2, 2}, {0, 0, 1, 1}, {128, 255, 0, 255});
    SoftwareRasterizer::DrawSerial(list, target);
    // Each channel is texel x tint / 255: 200 x 128 / 255 is about 100, 100 x 255 / 255 stays 100,
    // and a tint of 0 removes blue.
    EXPECT_EQ(target.at(0, 0), (Color32{100, 100, 0, 255}));
}

TEST(SoftwareRasterizer, ClipRectsNestAndDiscardOutside) {
    PixelBuffer target(10, 10, kBlack);
    DrawList list;
    list.PushClipRect({2, 2, 6, 6});
    // The inner clip on its own would reach x = 14 and y = 0. Nesting can narrow the outer clip
    // but never widen it.
    list.PushClipRect({4, 0, 10, 5});   // intersection: x 4..8, y 2..5
    list.AddRect(nullptr, {0, 0, 10, 10}, {0, 0, 1, 1}, kWhite);
    list.PopClipRect();
    list.PopClipRect();
    list.AddRect(nullptr, {0, 9, 1, 1}, {0, 0, 1, 1}, kWhite);   // unclipped again
    SoftwareRasterizer::DrawSerial(list, target);
    // The 4 x 3 intersection gives 12 pixels, and the single pixel drawn after both pops makes 13.
    // A clip left on the stack would lose that last one.
    EXPECT_EQ(CountColour(target, kWhite), 4 * 3 + 1);
    EXPECT_EQ(target.at(4, 2), kWhite);
    EXPECT_EQ(target.at(7, 4), kWhite);
    // Column 8 is the first one past the clip, as the end is exclusive.
    EXPECT_EQ(target.at(8, 4), kBlack);
    EXPECT_EQ(target.at(0, 9), kWhite);
}

TEST(SoftwareRasterizer, BadGeometryIsSkipped) {
    PixelBuffer target(4, 4, kBlack);
    DrawList list;
    const DrawVertex v[3] = {{{0, 0}, {}, kWhite}, {{NAN, 1}, {}, kWhite}, {{4, 4}, {}, kWhite}};
    // Six indices make two triangles, each with its own defect. A bad index has to be caught
    // before it is used to read a vertex, since there are only three.
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 7};   // NaN vertex; index past the vertices
    list.AddTriangles(nullptr, v, indices);
    // The three points lie on one line, so the triangle has no area and must not leave a trace
    // along the diagonal.
    const DrawVertex degenerate[3] = {{{0, 0}, {}, kWhite}, {{2, 2}, {}, kWhite}, {{4, 4}, {}, kWhite}};
    const std::uint32_t tri[] = {0, 1, 2};
    list.AddTriangles(nullptr, degenerate, tri);
    SoftwareRasterizer::DrawSerial(list, target);
    EXPECT_EQ(CountColour(target, kBlack), 16);
}

TEST(SoftwareRasterizer, ThreadedDrawingGivesTheSamePixelsAsSerial) {
    Texture2D texture(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texture.SetPixel32(x, y, {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 90,
                                      static_cast<std::uint8_t>(40 + x * 10)});
    Texture2D odd(13, 7);   // not a power of two wide: the other indexing path
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            odd.SetPixel32(x, y, {static_cast<std::uint8_t>(x * 19), 40, static_cast<std::uint8_t>(y * 36), 200});
    // A fixed seed repeats the same scene on each run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    // Centres range beyond the 640-pixel target on all sides, so some quads are cut by its edges.
    std::uniform_real_distribution<float> pos(-40, 680), angle(0, 6.28f), size(5, 120);
    DrawList list;
    for (int i = 0; i < 300; ++i) {
        const float cx = pos(random), cy = pos(random), a = angle(random), h = size(random);
        // h is half the side of the square. Folding it into the sine and cosine lets each corner
        // be written as sums of c and s.
        const float c = std::cos(a) * h, s = std::sin(a) * h;
        const Vector2 corners[4] = {{cx - c + s, cy - s - c}, {cx + c + s, cy + s - c}, {cx + c - s, cy + s + c}, {cx - c - s, cy - s + c}};
        // Every fifth quad has no texture, and the others alternate between the two sizes, so each
        // sampling path is used. Alpha runs from 100 to 249, which keeps overlaps partly
        // see-through and the drawing order visible.
        list.AddQuad(i % 5 ? (i % 2 ? &texture : &odd) : nullptr, corners, {0, 0, 1, 1},
                     {255, static_cast<std::uint8_t>(i), 255, static_cast<std::uint8_t>(100 + i % 150)},
                     i % 7 == 0 ? BlendMode::Additive : BlendMode::Alpha);
    }
    PixelBuffer serial(640, 640, kBlack), threaded(640, 640, kBlack), scalar(640, 640, kBlack);
    SoftwareRasterizer::DrawSerial(list, serial);
    SoftwareRasterizer rasterizer(4);
    rasterizer.Draw(list, threaded);
    // The match must be exact. Overlapping blended quads give different colours in a different
    // order, so threads have to keep the list's order at each pixel.
    EXPECT_EQ(serial.pixels, threaded.pixels);
    // The vector inner loops (where the CPU has them) against the scalar reference.
    SoftwareRasterizer::UseVectorPaths(false);
    SoftwareRasterizer::DrawSerial(list, scalar);
    // The switch is static and affects the whole process, so it is turned back on before the
    // comparison. Otherwise later drawing would keep using the scalar loops.
    SoftwareRasterizer::UseVectorPaths(true);
    EXPECT_EQ(serial.pixels, scalar.pixels);
}

} // namespace
} // namespace engine

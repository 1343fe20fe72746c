/*
 * Checks the pixel side of the paint brush without a scene, from single stamps to whole pointer
 * frames. GlimbrushPixels copies a texture into a paint buffer and a clear buffer; a Use call
 * picks the tool, stamps change the paint buffer, and an upload writes that buffer back to the
 * texture. Checks on painted shapes therefore read the paint buffer, and the upload tests compare
 * it with the texture. Tools that scatter are followed by a second SystemRandom with the same
 * seed, so the number and order of random draws are part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Texture2D.h"
#include "src/cars/paint/GlimbrushPixels.h"

using cars::paint::DrawMode;
using cars::paint::GlimbrushPixels;
using cars::paint::PaintSample;
using cars::paint::PixelsData;
using engine::Color32;

namespace {

constexpr int kSize = 32;
// Doubles as the marker for untouched pixels, so a tool under test must not paint this exact
// colour. Its alpha must stay above 0, because transparent pixels refuse paint.
constexpr Color32 kBase{10, 20, 30, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// A 32x32 paintable canvas in one colour.
struct Canvas {
    // Declared before brush because members are initialised in declaration order and the brush
    // reads the texture while it is being constructed.
    engine::Texture2D texture{kSize, kSize};
    GlimbrushPixels brush;
    // The comma expression fills the texture before passing it on. The brush takes its copy during
    // construction, so a fill done later would not reach its buffers.
    explicit Canvas(Color32 base = kBase) : brush((texture.Fill(base), texture), kRed, 5) {}

    // Reads the brush's own buffer, so a stamp is visible here before it has been uploaded. Pixel
    // (10, 10) starts at byte 4 * (10 * 32 + 10) = 1320.
    Color32 at(int x, int y) const {
        const auto& p = brush.paintPixels();
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x));
        return {p[i], p[i + 1], p[i + 2], p[i + 3]};
    }
    bool painted(int x, int y) const { return at(x, y) != kBase; }
    // Rows from top to bottom of the window [x0, x0 + w) x [y0, y0 + h): '#' painted, '.' not.
    std::vector<std::string> picture(int x0, int y0, int w, int h) const {
        std::vector<std::string> rows;
        // Buffer rows run from the bottom up, so counting y down makes the expected pictures in
        // the tests read the right way up.
        for (int y = y0 + h - 1; y >= y0; --y) {
            std::string row;
            for (int x = x0; x < x0 + w; ++x) row += painted(x, y) ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    int paintedCount() const {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) n += painted(x, y);
        return n;
    }
};

// Makes a brush picture of w * h pixels in one colour, packed as four bytes per pixel with no
// padding between rows.
PixelsData Block(int w, int h, Color32 c) {
    PixelsData block({}, w, h);
    for (int i = 0; i < w * h; ++i) block.Pixels.insert(block.Pixels.end(), {c.r, c.g, c.b, c.a});
    return block;
}

// Builds a canvas-sized mask in the same layout as the paint buffer, lowest row first, so a mask
// pixel and a canvas pixel at the same place share one offset.
std::vector<std::uint8_t> MaskBuffer(const std::function<Color32(int, int)>& colourAt) {
    std::vector<std::uint8_t> mask;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Color32 c = colourAt(x, y);
            mask.insert(mask.end(), {c.r, c.g, c.b, c.a});
        }
    return mask;
}

} // namespace

TEST(GlimbrushPixels, ReadsTheTextureIntoBothBuffersLowestRowFirst) {
    engine::Texture2D texture(kSize, kSize);
    texture.Fill(kBase);
    texture.SetPixel32(3, 2, {1, 2, 3, 4});
    GlimbrushPixels brush(texture);
    // Pixel (3, 2) is 2 full rows of 32 plus 3 pixels in, which is byte 4 * 67 = 268. Reading the
    // rows from the top down would put the marked pixel elsewhere.
    const std::size_t at = 4 * (2 * kSize + 3);
    EXPECT_EQ(brush.paintPixels().size(), std::size_t{kSize * kSize * 4});
    EXPECT_EQ(std::vector<std::uint8_t>(brush.paintPixels().begin() + at, brush.paintPixels().begin() + at + 4),
              (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(brush.clearPixels(), brush.paintPixels());
    EXPECT_EQ(brush.drawMode(), DrawMode::Pencil);
    // The brush was built from the texture alone, so pencil and red are its defaults.
    EXPECT_EQ(brush.GetColor(), kRed);
}

TEST(GlimbrushPixels, BlendMovesTheColourByBrushAlpha) {
    struct Case { std::uint8_t alpha; Color32 expected; };
    const Case cases[] = {
        {255, {250, 120, 0, 255}}, {250, {250, 120, 0, 255}}, {125, {130, 70, 15, 255}}, {0, kBase}};
    // Strength is alpha / 250, capped at 1, so 250 and 255 both replace the colour. Alpha 125 goes
    // exactly half way: 10 to 130, 20 to 70 and 30 to 15. The canvas alpha stays at 255
    // throughout.
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.brush.UsePencil({250, 120, 0, c.alpha}, 2);
        canvas.brush.StampPressed({10, 10});
        EXPECT_EQ(canvas.at(10, 10), c.expected) << "alpha " << int(c.alpha);
    }
}

TEST(GlimbrushPixels, PencilStampsADiscAroundThePosition) {
    Canvas canvas;
    canvas.brush.UsePencil(3);
    canvas.brush.StampPressed({10.7f, 10.2f}); // truncated to (10, 10)
    // A pixel is painted when its squared distance is below 3 * 3. The corner (2, 2) gives 4 + 4 =
    // 8 and is in, while (3, 0) gives 9 and is out, so the small disc comes out as a full square
    // of 25 pixels.
    const std::vector<std::string> expected = {
        ".......", // y = 13: the strict disc test leaves a 5x5 block at radius 3
        ".#####.", ".#####.", ".#####.", ".#####.", ".#####.",
        ".......", // y = 7
    };
    EXPECT_EQ(canvas.picture(7, 7, 7, 7), expected);
    EXPECT_EQ(canvas.at(10, 10), kRed);
    EXPECT_EQ(canvas.paintedCount(), 25);
}

TEST(GlimbrushPixels, PencilOfSizeZeroPaintsNothing) {
    Canvas canvas;
    // With a strict distance test even the centre fails at radius 0, since 0 is not less than 0.
    canvas.brush.UsePencil(0);
    canvas.brush.StampPressed({10, 10});
    EXPECT_EQ(canvas.paintedCount(), 0);
}

TEST(GlimbrushPixels, StampAcrossAnEdgeIsClippedWithoutWrapping) {
    Canvas canvas;
    canvas.brush.UsePencil(3);
    canvas.brush.StampPressed({0, 10});
    canvas.brush.StampPressed({31, 31});
    for (int y = 0; y < kSize; ++y) {
        EXPECT_FALSE(canvas.painted(29, y) && y < 20) << "wrapped into row " << y;
    }
    // A stamp of radius 3 centred on x = 0 reaches from -2 to 2, of which columns 0 to 2 remain.
    // Its height is untouched, so rows 8 to 12 are painted.
    EXPECT_EQ(canvas.picture(0, 7, 4, 7), (std::vector<std::string>{
                                               "....", "###.", "###.", "###.", "###.", "###.", "...."}));
    // In the top right corner the stamp would span 29 to 33 in both directions; what is left is 29
    // to 31.
    EXPECT_TRUE(canvas.painted(31, 31));
    EXPECT_TRUE(canvas.painted(29, 31));
}

TEST(GlimbrushPixels, TextureBrushPlacesItsLowerRowOnTheLowerCanvasRow) {
    Canvas canvas;
    PixelsData block = Block(2, 2, {0, 0, 0, 255});
    // Block row 0 (the lower one) white, row 1 black.
    for (int i = 0; i < 8; ++i) block.Pixels[static_cast<std::size_t>(i)] = (i % 4 == 3) ? 255 : 200;
    // The colour goes in separately from the block. A texture brush also reports size 5 whatever
    // its picture measures, and that size sets the spacing of line stamps, not the area covered.
    canvas.brush.UseBrush(block, {200, 200, 200, 255});
    EXPECT_EQ(canvas.brush.brushSize(), 5);
    canvas.brush.StampPressed({10, 10}); // half sizes 1: covers (9..10, 9..10)
    EXPECT_EQ(canvas.picture(8, 8, 4, 4), (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
    // The picture above shows that four pixels changed but not which block row went where. The
    // grey value of block row 0 turning up at y = 9 settles the direction.
    EXPECT_EQ(canvas.at(9, 9), (Color32{200, 200, 200, 255}));
}

TEST(GlimbrushPixels, LineStampsEveryHalfBrushSizePlusOneSteps) {
    struct Case { engine::Vector2 from, to; std::vector<std::pair<int, int>> stamps; };
    // Brush size 5 gives a spacing of 5 / 2 + 1 = 3, and the first stamp falls 2 steps after the
    // start. From x = 2 to 12 that is 4, 7 and 10; the next would be 13, past the end. Start
    // points are truncated, so (2.9, 2.9) counts as (2, 2), and a line of no length stamps
    // nothing.
    const Case cases[] = {
        {{2, 5}, {12, 5}, {{4, 5}, {7, 5}, {10, 5}}},
        {{2.9f, 2.9f}, {8, 8}, {{4, 4}, {7, 7}}},
        {{5, 12}, {5, 2}, {{5, 10}, {5, 7}, {5, 4}}},
        {{3, 3}, {3, 3}, {}},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        // A single-pixel picture makes the count of painted pixels equal to the count of stamps.
        canvas.brush.UseBrush(Block(1, 1, {255, 255, 255, 255}), kRed); // one pixel, size 5
        canvas.brush.Line(c.from, c.to);
        EXPECT_EQ(canvas.paintedCount(), static_cast<int>(c.stamps.size()));
        for (auto [x, y] : c.stamps) EXPECT_TRUE(canvas.painted(x, y)) << x << "," << y;
    }
}

TEST(GlimbrushPixels, AlphaZeroPixelsAreNeverPaintedOrCleared) {
    engine::Texture2D texture(kSize, kSize);
    texture.Fill(kBase);
    // Has to be set before the brush is built below, because the brush works from the copy it
    // takes then.
    texture.SetPixel32(10, 10, {1, 2, 3, 0});
    GlimbrushPixels brush(texture);
    brush.UsePencil(4);
    brush.StampPressed({10, 10});
    brush.Clear({90, 90, 90, 255});
    const auto& p = brush.paintPixels();
    // The hole at (10, 10) and its right-hand neighbour both lie under the stamp and the clear, so
    // their different results come from alpha alone.
    const std::size_t hole = 4 * (10 * kSize + 10), next = 4 * (10 * kSize + 11);
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin() + hole, p.begin() + hole + 4), (std::vector<std::uint8_t>{1, 2, 3, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin() + next, p.begin() + next + 4), (std::vector<std::uint8_t>{90, 90, 90, 255}));
    // Without a colour, Clear goes back to the picture first read from the texture, which brings
    // the neighbour back to its base colour and leaves the hole as it was.
    brush.Clear();
    EXPECT_EQ(brush.paintPixels(), brush.clearPixels());
}

TEST(GlimbrushPixels, ClearByColourAndByTextureUploadAtOnce) {
    Canvas canvas;
    canvas.brush.UsePencil(4);
    canvas.brush.StampPressed({16, 16});
    // A stamp called directly marks the buffer as changed without uploading it. Uploading is left
    // to PointerFrame or Clear.
    ASSERT_TRUE(canvas.brush.needsUpload());
    // If the alpha of 0 were taken over, the whole canvas would become transparent and refuse
    // paint from then on.
    canvas.brush.Clear({7, 8, 9, 0}); // the colour's alpha is not used
    EXPECT_EQ(canvas.at(16, 16), (Color32{7, 8, 9, 255}));
    EXPECT_EQ(canvas.at(0, 0), (Color32{7, 8, 9, 255}));
    EXPECT_FALSE(canvas.brush.needsUpload());
    EXPECT_EQ(canvas.texture.GetRawTextureData(), canvas.brush.paintPixels());
    canvas.brush.Clear();
    EXPECT_EQ(canvas.paintedCount(), 0);
    EXPECT_EQ(canvas.texture.GetPixel32(16, 16), kBase);
    // Two Clear calls make two uploads; the pencil stamp added none of its own.
    EXPECT_EQ(canvas.brush.uploadCount(), 2);
}

TEST(GlimbrushPixels, UploadsAtMostOncePerFrame) {
    Canvas canvas;
    canvas.brush.UsePencil(2);
    // The first two flags are set together on the frame of a press, and a drag keeps the first
    // alone. With none set there is no change, so no upload either.
    canvas.brush.PointerFrame(false, false, false, {}); // nothing changed
    EXPECT_EQ(canvas.brush.uploadCount(), 0);
    // A press that stamps twice and draws no line, then a fast drag adding a line of stamps.
    canvas.brush.PointerFrame(true, true, false, PaintSample::OnCanvas(4, 4));
    EXPECT_EQ(canvas.brush.uploadCount(), 1);
    canvas.brush.PointerFrame(true, false, false, PaintSample::OnCanvas(24, 4));
    EXPECT_EQ(canvas.brush.uploadCount(), 2);
    // (14, 4) is 10 pixels from either sample, far outside a size 2 stamp, so it can be painted by
    // the connecting line and nothing else.
    EXPECT_TRUE(canvas.painted(14, 4)); // the line between the samples
    EXPECT_EQ(canvas.texture.GetRawTextureData(), canvas.brush.paintPixels());
}

TEST(GlimbrushPixels, LeavingTheCanvasDrawsNoLineAcrossTheGap) {
    Canvas canvas;
    canvas.brush.UsePencil(1);
    canvas.brush.PointerFrame(true, true, false, PaintSample::OnCanvas(2, 16));
    // A sample that is not on the canvas ends the run of samples while the pointer is still held.
    // Coming back at x = 28 therefore stamps there but has no earlier point to draw a line from.
    canvas.brush.PointerFrame(true, false, false, PaintSample{PaintSample::Hit::Other, {}});
    canvas.brush.PointerFrame(true, false, false, PaintSample::OnCanvas(28, 16));
    for (int x = 5; x < 26; ++x) EXPECT_FALSE(canvas.painted(x, 16)) << x;
    EXPECT_TRUE(canvas.painted(28, 16));
}

TEST(GlimbrushPixels, PausedCanvasIgnoresInput) {
    Canvas canvas;
    canvas.brush.Pause();
    EXPECT_FALSE(canvas.brush.CanPaint());
    canvas.brush.PointerFrame(true, true, false, PaintSample::OnCanvas(10, 10));
    EXPECT_EQ(canvas.paintedCount(), 0);
    canvas.brush.Resume();
    // The same press as before now paints, which shows that the pause, and not the input, held it
    // back.
    canvas.brush.PointerFrame(true, true, false, PaintSample::OnCanvas(10, 10));
    EXPECT_GT(canvas.paintedCount(), 0);
}

TEST(GlimbrushPixels, MaskToolsTakeColourAndStrengthFromTheMask) {
    // Left half of the mask opaque with red 100, right half transparent.
    const auto mask = MaskBuffer([](int x, int) {
        return x < 16 ? Color32{100, 40, 60, 255} : Color32{255, 255, 255, 0};
    });
    struct Case { DrawMode mode; Color32 left; };
    // Rail keeps the chosen colour, Pattern takes the mask's own, and Sand scales the chosen
    // colour by the mask's red over 200: with red 100, (200, 100, 50) becomes (100, 50, 25).
    const Case cases[] = {
        {DrawMode::Rail, {200, 100, 50, 255}},
        {DrawMode::Sand, {100, 50, 25, 255}}, // the colour times 100 / 200
        {DrawMode::Pattern, {100, 40, 60, 255}},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        const Color32 colour{200, 100, 50, 255};
        if (c.mode == DrawMode::Rail) canvas.brush.UseRail(mask, 4, colour);
        if (c.mode == DrawMode::Sand) canvas.brush.UseSand(mask, 4, colour);
        if (c.mode == DrawMode::Pattern) canvas.brush.UsePattern(mask, 4, colour);
        EXPECT_EQ(canvas.brush.drawMode(), c.mode);
        canvas.brush.StampPressed({16, 16});
        EXPECT_EQ(canvas.at(14, 16), c.left) << int(c.mode);
        EXPECT_EQ(canvas.at(17, 16), kBase) << int(c.mode);
        // Size 4 acts as a radius around (16, 16). Three rows away, the squared sideways distance
        // must stay below 16 - 9 = 7, so x starts at 14; nearer rows start at 13. From x = 16 on
        // the mask is transparent and blocks the right half of the disc.
        EXPECT_EQ(canvas.picture(12, 12, 8, 8), (std::vector<std::string>{
                                                    "..##....", ".###....", ".###....", ".###....",
                                                    ".###....", ".###....", "..##....", "........"}))
            << int(c.mode);
    }
}

TEST(GlimbrushPixels, RailOfSizeTwentyPaintsADiscOfFortyPixelsClipped) {
    engine::Texture2D texture(64, 64);
    texture.Fill(kBase);
    GlimbrushPixels brush(texture);
    // The mask needs four bytes for every canvas pixel, so it follows this test's 64x64 texture
    // and not kSize.
    std::vector<std::uint8_t> opaque(64 * 64 * 4, 255);
    brush.UseRail(opaque, 20, {0, 0, 0, 255});
    brush.StampPressed({30, 30});
    // Both limits start outside the canvas, so the first painted pixel replaces them. Black paint
    // is recognised by its red of 0, as the base has red 10.
    int painted = 0, minX = 64, maxX = -1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (brush.paintPixels()[4 * (y * 64 + x)] == 0) {
                ++painted;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    // The strict distance test stops one pixel short of the radius: 30 - 19 = 11 on the left and
    // 30 + 19 = 49 on the right.
    EXPECT_EQ(minX, 11);
    EXPECT_EQ(maxX, 49);
    EXPECT_NEAR(painted, 1257, 60); // about pi * 20^2
    // A fully transparent mask paints nothing.
    brush.UseRail(std::vector<std::uint8_t>(64 * 64 * 4, 0), 20);
    // Removes the disc painted above, so that equal buffers at the end prove the second stamp left
    // no trace.
    brush.Clear();
    brush.StampPressed({30, 30});
    EXPECT_EQ(brush.paintPixels(), brush.clearPixels());
}

TEST(GlimbrushPixels, SprayOffsetsItsStampAndThrottles) {
    Canvas canvas;
    canvas.brush.UseSpray(Block(1, 1, {255, 255, 255, 255}), kRed);
    canvas.brush.SeedRandom(7);
    // Repeats the brush's draws from the same seed. The match holds as long as the brush draws x
    // before y and takes no other number in between.
    engine::SystemRandom expected(7);
    canvas.brush.SetTime(1.0f);
    canvas.brush.StampHeld({16, 16});
    const int dx = expected.Next(-3, 3), dy = expected.Next(-3, 3);
    EXPECT_EQ(canvas.paintedCount(), 1);
    EXPECT_EQ(canvas.at(16 + dx, 16 + dy), kRed);
    // 0.1 s after the last stamp is too soon, 0.25 s is enough. The skipped call must not draw
    // random numbers either, or the replay below would fall out of step.
    canvas.brush.SetTime(1.1f);
    canvas.brush.StampHeld({20, 20}); // near and soon: skipped
    EXPECT_EQ(canvas.paintedCount(), 1);
    canvas.brush.SetTime(1.25f);
    canvas.brush.StampHeld({20, 20});
    const int dx2 = expected.Next(-3, 3);
    const int dy2 = expected.Next(-3, 3);
    EXPECT_EQ(canvas.at(20 + dx2, 20 + dy2), kRed);
    // On press the spray stamps plainly, without offset.
    canvas.brush.StampPressed({5, 5});
    EXPECT_EQ(canvas.at(5, 5), kRed);
}

TEST(GlimbrushPixels, ScatterDimsOrRecoloursEachStamp) {
    struct Case { bool customColours; };
    for (const Case c : {Case{false}, Case{true}}) {
        Canvas canvas;
        const std::vector<Color32> colours{{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}};
        if (c.customColours)
            canvas.brush.UseScatter(Block(1, 1, {200, 200, 200, 255}), colours);
        else
            canvas.brush.UseScatter(Block(1, 1, {255, 255, 255, 255}), Color32{200, 200, 200, 255});
        canvas.brush.SeedRandom(3);
        engine::SystemRandom expected(3);
        canvas.brush.StampHeld({16, 16});
        // The upper bound of Next is excluded, so offsets run from -20 to 19 and the stamp lands
        // between -4 and 35. That can be off the 32-pixel canvas, which is why both outcomes are
        // handled below.
        const int dx = expected.Next(-20, 20), dy = expected.Next(-20, 20);
        Color32 want;
        if (c.customColours) {
            want = colours[static_cast<std::size_t>(expected.Next(0, 3))];
        } else {
            // The draw of 1 to 4 gives a factor from 0.775 to 1.0, so a stamp is dimmed by at most
            // about a quarter. The result is truncated to a byte, and the same float steps are
            // used here so that truncation falls the same way.
            const float factor = 0.7f + 0.075f * static_cast<float>(expected.Next(1, 5));
            const auto v = static_cast<std::uint8_t>(factor * 200.0f);
            want = {v, v, v, 255};
        }
        const int x = 16 + dx, y = 16 + dy;
        if (x >= 0 && x < kSize && y >= 0 && y < kSize) {
            EXPECT_EQ(canvas.at(x, y), want);
            EXPECT_EQ(canvas.paintedCount(), 1);
        } else {
            EXPECT_EQ(canvas.paintedCount(), 0);
        }
    }
}

TEST(GlimbrushPixels, RotateAndScaleBlocks) {
    PixelsData block = Block(4, 4, {0, 0, 0, 255});
    // Pixel i gets a red of 10 * i, at most 150, so a red value in the output tells which source
    // pixels it came from.
    for (int i = 0; i < 16; ++i) block.Pixels[static_cast<std::size_t>(4 * i)] = static_cast<std::uint8_t>(i * 10);
    const PixelsData rotated = GlimbrushPixels::RotatePixels(block, 0);
    // Rotation loses one row and one column even at angle 0, because each output pixel blends a
    // 2x2 group of source pixels. The first group is pixels 0, 1, 4 and 5, so its red is (0 + 10 +
    // 40 + 50) / 4 = 25.
    ASSERT_EQ(rotated.Width, 3);
    ASSERT_EQ(rotated.Height, 3);
    // Sampled half a pixel off: output (0, 0) reads source (0.5, 0.5).
    EXPECT_EQ(rotated.Pixels[0], static_cast<std::uint8_t>(0.25f * (0 + 10 + 40 + 50)));
    // Scaling picks single source pixels instead of blending them, here numbers 0, 2, 8 and 10.
    const PixelsData half = GlimbrushPixels::ScalePixels(block, 0.5f);
    ASSERT_EQ(half.Width, 2);
    ASSERT_EQ(half.Height, 2);
    const std::vector<std::uint8_t> reds{half.Pixels[0], half.Pixels[4], half.Pixels[8], half.Pixels[12]};
    EXPECT_EQ(reds, (std::vector<std::uint8_t>{0, 20, 80, 100})); // source columns and rows 0 and 2
}

TEST(GlimbrushPixels, ScatterProStampsAnUnrotatedCopyInThePaintColour) {
    Canvas canvas;
    // The two zeros leave the copy unturned and at its own scale. It still passes through the
    // rotation step, which makes the 5x5 block 4x4.
    canvas.brush.UseScatterPro(Block(5, 5, {255, 255, 255, 255}), Color32{0, 200, 0, 255}, 0, 0);
    canvas.brush.SeedRandom(11);
    engine::SystemRandom expected(11);
    canvas.brush.StampHeld({16, 16});
    // Angle and rate are drawn even when their ranges are zero, so both numbers must be thrown
    // away here before the offsets line up.
    expected.NextDouble(); // angle
    expected.NextDouble(); // rate
    const int dx = expected.Next(-20, 20), dy = expected.Next(-20, 20);
    // Half of the 4-pixel copy is 2, so with an offset of 0 it covers 14 to 17 in each direction.
    const int left = static_cast<int>(16 - 2.0f + static_cast<float>(dx));
    const int bottom = static_cast<int>(16 - 2.0f + static_cast<float>(dy));
    int inside = 0;
    for (int y = bottom; y < bottom + 4; ++y)
        for (int x = left; x < left + 4; ++x)
            if (x >= 0 && x < kSize && y >= 0 && y < kSize) {
                ++inside;
                EXPECT_EQ(canvas.at(x, y), (Color32{0, 200, 0, 255})) << x << "," << y;
            }
    // Equal counts show that nothing was painted beyond the expected square, including when part
    // of it falls off the canvas.
    EXPECT_EQ(canvas.paintedCount(), inside);
}

TEST(GlimbrushPixels, RainbowDriftsWithinRangeAndKeepsThePaintColour) {
    Canvas canvas;
    // Red starts on the upper limit and green on the lower one, so a drift step in the wrong
    // direction would leave the range straight away.
    canvas.brush.SetColor({254, 50, 128, 255});
    canvas.brush.UseRainbow(9);
    // The rainbow sets its own size of 5, whatever number is passed in.
    EXPECT_EQ(canvas.brush.brushSize(), 5);
    canvas.brush.SeedRandom(5);
    for (int i = 0; i < 300; ++i) {
        canvas.brush.StampHeld({16, 16});
        const Color32 c = canvas.at(16, 16);
        for (int channel : {c.r, c.g, c.b}) {
            ASSERT_GE(channel, 50);
            ASSERT_LE(channel, 254);
        }
    }
    // The drifting colour is kept apart from the paint colour, so a tool chosen later still finds
    // the original one.
    EXPECT_EQ(canvas.brush.GetColor(), (Color32{254, 50, 128, 255}));
}

TEST(GlimbrushPixels, PasterStampsOnlyInItsToolAndKeepsTheStickerColours) {
    Canvas canvas;
    canvas.brush.Paster(PaintSample::OnCanvas(10, 10)); // pencil: nothing
    EXPECT_EQ(canvas.paintedCount(), 0);
    // The false turns automatic stamping off: pointer frames leave the canvas alone, and a sticker
    // appears through an explicit Paster call.
    canvas.brush.UsePaster(Block(2, 2, {9, 99, 199, 255}), false);
    canvas.brush.SetColor(kRed); // ignored in the paster
    canvas.brush.PointerFrame(true, true, false, PaintSample::OnCanvas(10, 10)); // not automatic
    EXPECT_EQ(canvas.paintedCount(), 0);
    // A default sample has no hit on the canvas, so there is no place to put the sticker.
    canvas.brush.Paster(PaintSample{});
    EXPECT_EQ(canvas.paintedCount(), 0);
    canvas.brush.Paster(PaintSample::OnCanvas(10.5f, 10.5f));
    EXPECT_EQ(canvas.paintedCount(), 4);
    // The position is truncated to (10, 10) and the 2x2 sticker covers 9 to 10 both ways, in its
    // own colours and not in red.
    EXPECT_EQ(canvas.at(9, 9), (Color32{9, 99, 199, 255}));
    EXPECT_EQ(canvas.brush.GetColor(), kRed);
}

TEST(GlimbrushPixels, OutAreaClearsTheBorderConnectedTransparentRegion) {
    Canvas canvas;
    engine::Texture2D area(kSize, kSize);
    area.Fill({255, 255, 255, 255});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < 5; ++x) area.SetPixel32(x, y, {0, 0, 0, 0});       // band at the left
    for (int y = 20; y < 23; ++y)
        for (int x = 20; x < 23; ++x) area.SetPixel32(x, y, {0, 0, 0, 0});     // enclosed hole
    area.SetPixel32(28, 30, {0, 0, 0, 0}); // touches the frame from inside
    area.SetPixel32(12, 28, {0, 0, 0, 0}); // alone, away from the frame
    canvas.brush.SetOutAreaFromTex(area);
    // Out-area pixels are recognised by an alpha of 0 in the paint buffer, the same value that
    // makes stamps skip them.
    auto alpha = [&](int x, int y) { return canvas.at(x, y).a; };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
    // The outermost ring of the canvas counts as out even where the area picture is opaque, and
    // the region grows inwards from there. That is how the lone pixel at (28, 30) is reached
    // through row 31, while the one at (12, 28) is not.
    for (int x = 0; x < kSize; ++x) EXPECT_EQ(alpha(x, 0) + alpha(x, 31), 0);
    for (int y = 0; y < kSize; ++y) EXPECT_EQ(alpha(31, y), 0);
    EXPECT_EQ(alpha(21, 21), 255);
    EXPECT_EQ(alpha(5, 10), 255);
    EXPECT_EQ(alpha(12, 28), 255);
    EXPECT_EQ(alpha(28, 30), 0);
    EXPECT_EQ(alpha(28, 29), 255);
    // Painting then skips the out area.
    canvas.brush.UsePencil(4);
    canvas.brush.StampPressed({4, 10});
    // The stamp covers this pixel, yet it keeps its base colour. Marking it as out had changed its
    // alpha and left the other channels alone.
    EXPECT_EQ(canvas.at(3, 10), (Color32{kBase.r, kBase.g, kBase.b, 0}));
    EXPECT_EQ(canvas.at(5, 10), kRed);
}

TEST(GlimbrushPixels, OutAreaOfAnotherSizeChangesNothing) {
    Canvas canvas;
    // A 16x16 area cannot be matched pixel for pixel to the 32x32 canvas.
    engine::Texture2D area(16, 16);
    canvas.brush.SetOutAreaFromTex(area);
    EXPECT_EQ(canvas.brush.paintPixels(), canvas.brush.clearPixels());
}

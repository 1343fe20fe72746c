// Pixel tests of the coloring page: strokes, patterns, stickers, the outline on top, and the
// undo history.

#include <gtest/gtest.h>

#include <string>

#include "engine/kits/coloring/PaintSurface.h"

namespace {

using engine::Color32;
using engine::PixelBuffer;
using engine::coloring::BrushShape;
using engine::coloring::PaintHistory;
using engine::coloring::PaintSurface;
using engine::coloring::StrokeStyle;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kClear{0, 0, 0, 0};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

StrokeStyle Round(float diameter, Color32 colour) {
    StrokeStyle s;
    s.shape = BrushShape::Round;
    s.diameter = diameter;
    s.colour = colour;
    return s;
}

PaintSurface Blank(int w, int h) {
    PaintSurface surface;
    surface.Open(PixelBuffer(w, h));
    return surface;
}

TEST(PaintSurface, StrokeBetweenTwoSamplesLeavesNoGap) {
    PaintSurface surface = Blank(40, 16);
    surface.BeginStroke(Round(4, kRed), {4.5f, 8});
    surface.ContinueStroke({34.5f, 8});  // one sample 30 px on: the stamps fill in between
    EXPECT_TRUE(surface.EndStroke());
    for (int x = 4; x <= 34; ++x) EXPECT_EQ(surface.paint().at(x, 8), kRed) << "x " << x;
    EXPECT_EQ(surface.paint().at(4, 13), kClear);  // beyond the tip's radius
    EXPECT_EQ(surface.paint().at(39, 8), kClear);  // past the last sample
    EXPECT_EQ(surface.paint().at(0, 8), kClear);
}

TEST(PaintSurface, StrokeIsClippedAtThePageEdges) {
    PaintSurface surface = Blank(8, 8);
    surface.BeginStroke(Round(6, kBlue), {-3, 4});
    surface.ContinueStroke({12, 4});
    EXPECT_TRUE(surface.EndStroke());
    EXPECT_EQ(surface.paint().at(0, 4), kBlue);
    EXPECT_EQ(surface.paint().at(7, 4), kBlue);
}

TEST(PaintSurface, PatternStrokePaintsTheTiledTextureTinted) {
    PixelBuffer stripes(2, 1);
    stripes.at(0, 0) = kWhite;
    stripes.at(1, 0) = {0, 255, 0, 255};
    PaintSurface surface = Blank(16, 8);
    StrokeStyle style = Round(5, kWhite);
    style.shape = BrushShape::Pattern;
    style.texture = &stripes;
    surface.BeginStroke(style, {2, 4});
    surface.ContinueStroke({14, 4});
    surface.EndStroke();
    EXPECT_EQ(surface.paint().at(6, 4), kWhite);                     // even columns: the first texel
    EXPECT_EQ(surface.paint().at(7, 4), (Color32{0, 255, 0, 255}));  // odd columns: the second

    // A tint multiplies the pattern.
    PaintSurface tinted = Blank(16, 8);
    style.colour = {255, 0, 0, 255};
    tinted.BeginStroke(style, {8, 4});
    tinted.EndStroke();
    EXPECT_EQ(tinted.paint().at(8, 4), kRed);
    EXPECT_EQ(tinted.paint().at(7, 4), (Color32{0, 0, 0, 255}));
}

TEST(PaintSurface, StickerIsPlacedCentredAndScaledWithItsTransparency) {
    PixelBuffer sticker(2, 2, kBlue);
    sticker.at(0, 0) = kClear;  // bottom-left quarter transparent
    PaintSurface surface = Blank(20, 20);
    surface.Open(PixelBuffer(20, 20));
    PixelBuffer before = surface.paint();
    ASSERT_TRUE(surface.PlaceSticker(sticker, {10, 10}, 8));  // 8x8 over (6..14, 6..14)
    EXPECT_EQ(surface.paint().at(12, 12), kBlue);
    EXPECT_EQ(surface.paint().at(7, 12), kBlue);
    EXPECT_EQ(surface.paint().at(7, 7), kClear);   // the transparent quarter
    EXPECT_EQ(surface.paint().at(15, 10), kClear); // outside the sticker
    EXPECT_TRUE(surface.CanUndo());
    surface.Undo();
    EXPECT_EQ(surface.paint().pixels, before.pixels);
    EXPECT_FALSE(surface.PlaceSticker(sticker, {-30, -30}, 8));  // off the page: nothing to undo
}

TEST(PaintSurface, OutlineStaysOnTopOfThePaint) {
    PixelBuffer outline(12, 12, kClear);
    for (int y = 0; y < 12; ++y) outline.at(6, y) = kBlack;  // a vertical line
    PaintSurface surface;
    surface.Open(outline);
    surface.BeginStroke(Round(10, kRed), {6, 6});
    surface.EndStroke();
    EXPECT_EQ(surface.paint().at(6, 6), kRed);  // the paint went under the line
    PixelBuffer picture = surface.Composite();
    EXPECT_EQ(picture.at(6, 6), kBlack);   // ... and the line shows over it
    EXPECT_EQ(picture.at(4, 6), kRed);     // paint beside the line
    EXPECT_EQ(picture.at(0, 0), kWhite);   // paper where nothing was painted
}

TEST(PaintSurface, CrayonAndSprayLeavePaperShowingThrough) {
    for (BrushShape shape : {BrushShape::Crayon, BrushShape::Spray}) {
        PaintSurface surface = Blank(64, 64);
        StrokeStyle style = Round(30, kRed);
        style.shape = shape;
        surface.BeginStroke(style, {32, 32});
        surface.EndStroke();
        int painted = 0, bare = 0;
        for (int y = 26; y < 38; ++y)
            for (int x = 26; x < 38; ++x) {
                const int alpha = surface.paint().at(x, y).a;
                if (alpha > 200) ++painted;
                else if (alpha < 128) ++bare;
            }
        EXPECT_GT(painted, 0) << static_cast<int>(shape);
        EXPECT_GT(bare, 0) << static_cast<int>(shape);
    }
}

// Undo and redo sequences: 'a', 'b', 'c' paint strokes of three colours in three places,
// 'u' undoes, 'r' redoes. The expected picture is named by the strokes that must show.
struct HistoryCase {
    const char* name;
    const char* steps;
    const char* shown;
    bool canUndo;
    bool canRedo;
};

class UndoRedo : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(UndoRedo, Sequence) {
    const HistoryCase& c = GetParam();
    auto paint = [](PaintSurface& s, char stroke) {
        const float y = 4.0f + 8.0f * static_cast<float>(stroke - 'a');
        const Color32 colour = stroke == 'a' ? kRed : stroke == 'b' ? kBlue : Color32{0, 255, 0, 255};
        s.BeginStroke(Round(4, colour), {2, y});
        s.ContinueStroke({30, y});
        s.EndStroke();
    };
    PaintSurface surface = Blank(32, 24);
    for (const char* p = c.steps; *p; ++p) {
        if (*p == 'u') surface.Undo();
        else if (*p == 'r') surface.Redo();
        else paint(surface, *p);
    }
    PaintSurface expected = Blank(32, 24);
    for (const char* p = c.shown; *p; ++p) paint(expected, *p);
    EXPECT_EQ(surface.paint().pixels, expected.paint().pixels) << c.steps;
    EXPECT_EQ(surface.CanUndo(), c.canUndo);
    EXPECT_EQ(surface.CanRedo(), c.canRedo);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoRedo,
    ::testing::Values(HistoryCase{"Nothing", "", "", false, false},
                      HistoryCase{"UndoOnEmpty", "uu", "", false, false},
                      HistoryCase{"RedoOnEmpty", "r", "", false, false},
                      HistoryCase{"OneStroke", "a", "a", true, false},
                      HistoryCase{"UndoOne", "au", "", false, true},
                      HistoryCase{"UndoRedo", "aur", "a", true, false},
                      HistoryCase{"UndoTwiceOfTwo", "abuu", "", false, true},
                      HistoryCase{"UndoAfterRedo", "abuuru", "", false, true},
                      HistoryCase{"RedoBoth", "abuurr", "ab", true, false},
                      HistoryCase{"ExtraRedoDoesNothing", "aburrr", "ab", true, false},
                      HistoryCase{"NewStrokeCutsTheRedoBranch", "abucr", "ac", true, false},
                      HistoryCase{"CutBranchThenUndoAll", "abucuuu", "", false, true},
                      HistoryCase{"UndoTwoOfThreeRedoOne", "abcuur", "ab", true, true}),
    [](const ::testing::TestParamInfo<HistoryCase>& param) { return std::string(param.param.name); });

TEST(PaintSurface, OverlappingStrokeUndoRestoresTheOneBelow) {
    PaintSurface surface = Blank(16, 16);
    surface.BeginStroke(Round(8, kRed), {8, 8});
    surface.EndStroke();
    surface.BeginStroke(Round(8, kBlue), {8, 8});
    surface.EndStroke();
    EXPECT_EQ(surface.paint().at(8, 8), kBlue);
    surface.Undo();
    EXPECT_EQ(surface.paint().at(8, 8), kRed);
    surface.Redo();
    EXPECT_EQ(surface.paint().at(8, 8), kBlue);
}

// A layer whose every tile has more than one colour, so the history keeps whole tiles.
PixelBuffer Speckled(int w, int h) {
    PixelBuffer layer(w, h, kClear);
    for (int y = 0; y < h; y += 3)
        for (int x = (y / 3) % 2; x < w; x += 2) layer.at(x, y) = {10, 20, 30, 255};
    return layer;
}

constexpr std::size_t kTileBytes = 64u * 64u * 4u;

TEST(PaintHistory, StepsAreBoundedByCountAndBytes) {
    // By count: only the newest three steps can be undone.
    PaintSurface counted(PaintHistory::Limits{3, 1u << 30});
    counted.Open(PixelBuffer(640, 64));
    counted.RestorePaint(Speckled(640, 64));
    for (int i = 0; i < 10; ++i) {
        counted.BeginStroke(Round(4, kRed), {32.0f + i * 64.0f, 32});
        counted.EndStroke();
    }
    EXPECT_EQ(counted.history().undoCount(), 3);
    EXPECT_EQ(counted.history().bytes(), 3 * kTileBytes);  // one tile each

    // By bytes: each stroke over the whole 128x128 page keeps four tiles (64 KiB); with a cap of
    // 100 KiB one step is kept, and the newest always is.
    PaintSurface sized(PaintHistory::Limits{100, 100u * 1024u});
    sized.Open(PixelBuffer(128, 128));
    sized.RestorePaint(Speckled(128, 128));
    for (int i = 0; i < 5; ++i) {
        sized.BeginStroke(Round(8, i % 2 ? kRed : kBlue), {0, 64});
        sized.ContinueStroke({128, 64});
        sized.ContinueStroke({64, 0});
        sized.ContinueStroke({64, 128});
        sized.EndStroke();
        EXPECT_LE(sized.history().bytes(), 100u * 1024u);
    }
    EXPECT_EQ(sized.history().undoCount(), 1);
    EXPECT_TRUE(sized.Undo());
    EXPECT_FALSE(sized.Undo());
    EXPECT_EQ(sized.paint().at(64, 64), kRed);  // the fourth stroke, from before the fifth
}

TEST(PaintHistory, UnpaintedTilesAreKeptAsOneColour) {
    PaintSurface surface = Blank(1024, 768);
    // 50 short strokes, each inside its own tile of blank paper.
    for (int i = 0; i < 50; ++i) {
        const float x = 64.0f * (i % 16) + 20, y = 64.0f * (i / 16) + 20;
        surface.BeginStroke(Round(10, kRed), {x, y});
        surface.ContinueStroke({x + 24, y + 24});
        surface.EndStroke();
    }
    EXPECT_EQ(surface.history().undoCount(), 50);
    EXPECT_EQ(surface.history().bytes(), 50 * sizeof(Color32));
    const PixelBuffer all = surface.paint();
    for (int i = 0; i < 50; ++i) surface.Undo();
    for (const Color32& c : surface.paint().pixels) ASSERT_EQ(c, kClear);
    for (int i = 0; i < 50; ++i) surface.Redo();
    EXPECT_EQ(surface.paint().pixels, all.pixels);
}

TEST(PaintHistory, UndoneStepsCutByANewStrokeFreeTheirMemory) {
    PaintSurface surface = Blank(256, 64);
    for (int i = 0; i < 3; ++i) {
        surface.BeginStroke(Round(4, kRed), {10.0f + i * 80.0f, 10});
        surface.EndStroke();
    }
    EXPECT_EQ(surface.history().bytes(), 3 * sizeof(Color32));  // three blank tiles
    surface.Undo();
    surface.Undo();
    // The undone steps now hold the painted tiles.
    EXPECT_EQ(surface.history().bytes(), sizeof(Color32) + 2 * kTileBytes);
    surface.BeginStroke(Round(4, kBlue), {10, 40});  // over the first stroke's tile
    surface.EndStroke();
    EXPECT_EQ(surface.history().bytes(), sizeof(Color32) + kTileBytes);
    EXPECT_FALSE(surface.CanRedo());
}

TEST(PaintSurface, DirtyRectCoversWhatChanged) {
    PaintSurface surface = Blank(100, 100);
    surface.TakeDirtyRect();
    surface.BeginStroke(Round(4, kRed), {20, 20});
    surface.ContinueStroke({40, 20});
    surface.EndStroke();
    const engine::PixelRect dirty = surface.TakeDirtyRect();
    EXPECT_LE(dirty.x, 17);
    EXPECT_GE(dirty.x + dirty.width, 43);
    EXPECT_LE(dirty.y, 17);
    EXPECT_LT(dirty.height, 10);
    EXPECT_TRUE(surface.TakeDirtyRect().empty());
}

} // namespace

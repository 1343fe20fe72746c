// The coloring book's generated art: line-art pages on transparent paper, distinct pages,
// opaque tiling patterns, stickers with transparent surroundings, looping drawing sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "tools/playroom-content-gen/ColoringArt.h"
#include "tools/playroom-content-gen/WavEncoder.h"

namespace {

using namespace content_gen;

// Draws each page once and compares it with all pages before it, so every pair is checked one
// time.
TEST(ColoringArt, PagesAreInkOnTransparentPaperAndDifferFromEachOther) {
    std::vector<std::vector<engine::Color32>> seen;
    std::set<std::string_view> sections;
    for (const ColoringPageArt& page : kColoringPages) {
        const engine::PixelBuffer art = ColoringPage(page.name, 256, 192, false);
        ASSERT_EQ(art.width, 256);
        int ink = 0, clear = 0;
        for (const engine::Color32& c : art.pixels) {
            // Near-opaque dark pixels are ink and fully transparent ones are paper. Soft line
            // edges and other colours fall in neither count.
            if (c.a > 200 && c.r < 60) ++ink;
            else if (c.a == 0) ++clear;
        }
        // A page has 256 × 192 = 49152 pixels, so ink needs about one percent and clear paper more
        // than 24576.
        EXPECT_GT(ink, 500) << page.name;                       // lines to color between
        EXPECT_GT(clear, static_cast<int>(art.pixels.size()) / 2) << page.name;  // mostly open paper
        for (const auto& other : seen) EXPECT_NE(other, art.pixels) << page.name << " looks like another page";
        seen.push_back(art.pixels);
        sections.insert(page.section);
    }
    // The pages must use exactly three different section names between them.
    EXPECT_EQ(sections.size(), 3u);
    // With the last argument true the corner is opaque white instead of clear.
    const engine::PixelBuffer white = ColoringPage("cat", 64, 48, true);
    EXPECT_EQ(white.at(0, 0), (engine::Color32{255, 255, 255, 255}));
}

TEST(ColoringArt, PatternsTileOpaqueAndStickersHaveTransparentCorners) {
    for (int i = 0; i < kColoringPatterns; ++i) {
        const engine::PixelBuffer pattern = ColoringPattern(i);
        ASSERT_EQ(pattern.width, 64);
        // One see-through pixel would let the background show in a filled area, so the first one
        // ends the test.
        for (const engine::Color32& c : pattern.pixels) ASSERT_EQ(c.a, 255) << i;
    }
    for (int i = 0; i < kColoringStickers; ++i) {
        const engine::PixelBuffer sticker = ColoringSticker(i);
        ASSERT_EQ(sticker.width, 128);
        EXPECT_EQ(sticker.at(0, 0).a, 0) << i;
        int shown = 0;
        // Adds one for each pixel more than half opaque; a blank sticker would pass the corner
        // check but not this count.
        for (const engine::Color32& c : sticker.pixels) shown += c.a > 128;
        EXPECT_GT(shown, 1000) << i;
    }
}

TEST(ColoringArt, DrawingSoundsLoopAndTheStickerSoundIsShort) {
    for (std::string_view tool : kColoringSounds) {
        const std::vector<float> sound = ColoringSound(tool);
        const float seconds = static_cast<float>(sound.size()) / kSampleRate;
        // The sticker sound plays as a short effect, under half a second; the other tools have
        // one-second loops.
        if (tool == "sticker") EXPECT_LT(seconds, 0.5f);
        else EXPECT_NEAR(seconds, 1.0f, 0.01f) << tool;
        float peak = 0;
        for (float s : sound) peak = std::max(peak, std::abs(s));
        // The lower bound catches silence, the upper one samples beyond full scale.
        EXPECT_GT(peak, 0.05f) << tool;
        EXPECT_LE(peak, 1.0f) << tool;
    }
    // Every music track lasts eight seconds, within a hundredth.
    for (int i = 0; i < kColoringMusicTracks; ++i) EXPECT_NEAR(ColoringMusic(i).size() / static_cast<float>(kSampleRate), 8.0f, 0.01f);
}

} // namespace

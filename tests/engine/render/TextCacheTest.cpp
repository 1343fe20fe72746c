/*
 * Exercises the text cache along its two routes: Layout, which splits text into lines and measures
 * them, and Render, which returns a cached texture pointer or null. Glyph shapes depend on the
 * font, so the checks use bounds, ratios and pixel counts instead of exact images. Entries stay
 * while they keep being rendered between EndFrame calls.
 */
#include <gtest/gtest.h>

#include "engine/render/TextCache.h"
#include "tests/support/LogRecorder.h"

namespace engine {
namespace {

int Coverage(const Texture2D& t) {
    int n = 0;
    for (const Color32& c : t.pixelBuffer().pixels) n += c.a > 128;
    return n;
}

TEST(TextCache, RendersWhiteGlyphsAndCachesByTextAndStyle) {
    TextCache cache;
    TextStyle style;
    style.pixelSize = 24;
    const Texture2D* hello = cache.Render("Hello", style);
    ASSERT_NE(hello, nullptr);
    EXPECT_GT(hello->width(), 40);
    EXPECT_GT(Coverage(*hello), 50);
    for (const Color32& c : hello->pixelBuffer().pixels) {
        if (c.a > 0) {
            ASSERT_EQ(c.r, 255);
        }
    }
    EXPECT_EQ(cache.Render("Hello", style), hello);
    style.pixelSize = 48;
    // The earlier texture is read again after this Render, so adding an entry must leave pointers
    // already handed out valid.
    const Texture2D* big = cache.Render("Hello", style);
    EXPECT_NE(big, hello);
    EXPECT_GT(big->width(), hello->width() * 3 / 2);
    EXPECT_EQ(cache.Render("", style), nullptr);
}

TEST(TextCache, LinesBreakAtNewlinesAndWrapWidth) {
    TextCache cache;
    TextStyle style;
    style.pixelSize = 20;
    const TextLayout one = cache.Layout("one two three four", style);
    ASSERT_EQ(one.lines.size(), 1u);
    // Half the measured one-line width cannot hold the text, so at least one break is forced.
    // Setting it back to 0 below turns wrapping off and leaves just the explicit newlines.
    style.wrapWidth = one.width / 2;
    const TextLayout wrapped = cache.Layout("one two three four", style);
    EXPECT_GE(wrapped.lines.size(), 2u);
    EXPECT_LE(wrapped.width, style.wrapWidth);
    EXPECT_GT(wrapped.height, one.height);
    style.wrapWidth = 0;
    const TextLayout broken = cache.Layout("a\nb\n\nc", style);
    EXPECT_EQ(broken.lines, (std::vector<std::string>{"a", "b", "", "c"}));
    const Texture2D* texture = cache.Render("a\nb", style);
    ASSERT_NE(texture, nullptr);
    // The first line is at the top: glyph pixels in the upper half and in the lower half.
    const PixelBuffer& px = texture->pixelBuffer();
    int upper = 0, lower = 0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) (y >= px.height / 2 ? upper : lower) += px.at(x, y).a > 128;
    EXPECT_GT(upper, 10);
    EXPECT_GT(lower, 10);
}

TEST(TextCache, UnusedTextsAreDroppedAndAMissingFontFailsOnce) {
    TextCache cache;
    TextStyle style;
    cache.Render("keep", style);
    cache.Render("drop", style);
    // "keep" is rendered before each EndFrame, while "drop" goes through three of them untouched
    // and is gone by the end.
    for (int i = 0; i < 3; ++i) {
        cache.Render("keep", style);
        cache.EndFrame(2);
    }
    EXPECT_EQ(cache.cachedCount(), 1u);
    test::LogRecorder log;
    style.fontPath = "/nonexistent/font.ttf";
    EXPECT_EQ(cache.Render("x", style), nullptr);
    // A second text with the same bad path still gives null but logs nothing more, so the failure
    // is remembered for the font, not per text.
    EXPECT_EQ(cache.Render("y", style), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "font"), 1);
}

} // namespace
} // namespace engine

// Tracing the opaque texels of an image into outlines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/physics/AlphaOutline.h"
#include "engine/physics/ConvexDecomposition.h"

namespace engine {
namespace {

// Turns rows drawn top-down into alpha stored bottom-up: with three rows, the first drawn row
// lands in row 2. The width comes from the first row, so there must be at least one and all need
// the same length.
std::vector<std::uint8_t> Image(const std::vector<const char*>& rowsTopDown) {
    int h = static_cast<int>(rowsTopDown.size());
    int w = static_cast<int>(std::strlen(rowsTopDown[0]));
    std::vector<std::uint8_t> alpha(static_cast<size_t>(w * h));
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) alpha[static_cast<size_t>((h - 1 - r) * w + x)] = rowsTopDown[r][x] == '#' ? 255 : 0;
    return alpha;
}

TEST(AlphaOutlineTest, RegionsBecomeCounterClockwiseOutlines) {
    struct Case { const char* name; std::vector<const char*> rows; size_t outlines; double area; size_t maxPoints; };
    // Corner contact does not join regions, so the two islands give two outlines of area 1. The
    // ring counts 9 rather than 8 because its hole is filled. maxPoints limits the sum over all
    // outlines; the block's limit of 4 means points along straight edges are dropped even at zero
    // tolerance.
    const Case cases[] = {
        {"block", {"....", ".##.", ".##.", "...."}, 1, 4, 4},
        {"L", {"#..", "#..", "###"}, 1, 5, 6},
        {"two islands touching at a corner", {"#.", ".#"}, 2, 2, 8},
        {"ring: the hole is filled", {"###", "#.#", "###"}, 1, 9, 4},
        {"nothing", {"...", "..."}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alpha = Image(c.rows);
        int w = static_cast<int>(std::strlen(c.rows[0]));
        auto outlines = TraceAlphaOutlines(alpha, w, static_cast<int>(c.rows.size()), 0.0f);
        ASSERT_EQ(outlines.size(), c.outlines);
        double total = 0;
        size_t points = 0;
        for (const auto& o : outlines) {
            // A positive signed area means the outline runs counter-clockwise.
            EXPECT_GT(SignedArea(o), 0);
            total += SignedArea(o);
            points += o.size();
        }
        EXPECT_NEAR(total, c.area, 1e-6);
        EXPECT_LE(points, c.maxPoints);
    }
}

TEST(AlphaOutlineTest, StaircaseEdgesSimplifyWithinOneTexel) {
    // A filled disc of radius 20: the traced outline keeps far fewer points and its area.
    const int n = 48;
    // Distances are measured from texel centres, hence the 0.5, to the middle of the image at 24.
    // The alpha of 200 shows that a texel need not be fully opaque to count.
    std::vector<std::uint8_t> alpha(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) alpha[static_cast<size_t>(y * n + x)] = std::hypot(x + 0.5 - 24, y + 0.5 - 24) < 20 ? 200 : 0;
    auto exact = TraceAlphaOutlines(alpha, n, n, 0.0f);
    auto simple = TraceAlphaOutlines(alpha, n, n, 1.0f);
    ASSERT_EQ(exact.size(), 1u);
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_LT(simple[0].size() * 3, exact[0].size());
    EXPECT_NEAR(SignedArea(simple[0]), SignedArea(exact[0]), SignedArea(exact[0]) * 0.05);
}

TEST(AlphaOutlineTest, BadSizesGiveNothing) {
    // Two bytes cannot fill a 2x2 image; the other calls pass an empty image and a negative width.
    EXPECT_TRUE(TraceAlphaOutlines({255, 255}, 2, 2).empty());
    EXPECT_TRUE(TraceAlphaOutlines({}, 0, 0).empty());
    EXPECT_TRUE(TraceAlphaOutlines({255}, -1, 1).empty());
}

} // namespace
} // namespace engine

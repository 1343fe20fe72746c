// Splitting outlines into convex pieces for the polygon collider.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// Checks that outlines are split into convex pieces and that a polygon collider built from a
// concave outline is solid only inside it. This helper walks each corner and rejects a right turn,
// so it accepts only counter-clockwise pieces; the small negative tolerance lets collinear points
// through despite rounding.
bool Convex(const std::vector<Vector2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < -1e-6) return false;
    }
    return true;
}

TEST(ConvexDecompositionTest, PiecesAreConvexSmallAndCoverTheOutline) {
    struct Case { const char* name; std::vector<Vector2> outline; double area; };
    std::vector<Vector2> star;
    for (int i = 0; i < 20; ++i) {
        // Alternating radii of 2 and 0.8 give a star with ten points and an inward corner between
        // each pair.
        float r = i % 2 == 0 ? 2.0f : 0.8f;
        float a = static_cast<float>(i) * 3.14159265f / 10;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    const Case cases[] = {
        {"L shape, clockwise", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 3.0},
        {"square with a collinear point", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0},
        {"star", star, std::fabs(SignedArea(star))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pieces = DecomposeConvex(c.outline, 8);
        ASSERT_FALSE(pieces.empty());
        double total = 0;
        for (const auto& piece : pieces) {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_TRUE(Convex(piece));
            // Signed areas are summed, so even the clockwise L must give pieces with positive
            // area. Its total is 4 - 1 = 3; a lost piece or an overlap would change it.
            total += SignedArea(piece);
        }
        EXPECT_NEAR(total, c.area, 1e-4);
    }
}

TEST(ConvexDecompositionTest, DegenerateOutlinesGiveNothing) {
    EXPECT_TRUE(DecomposeConvex({}).empty());
    EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(DecomposeConvex({{0, 0}, {0, 0}, {0, 0}, {0, 0}}).empty());
    // Comparisons with NaN are false, so a check for too small an area alone could let this
    // outline through.
    EXPECT_TRUE(DecomposeConvex({{0, 0}, {NAN, 1}, {1, 0}}).empty());
}

class PolygonColliderTest : public PhysicsTest {};

TEST_F(PolygonColliderTest, ConcaveOutlineCollidesWhereItIsSolidOnly) {
    auto* poly = MakeObject("Garage", {0, 0})->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f})); // the notch
    poly->SetPoints({{0, 0}, {1, 1}}); // degenerate: no shape, no crash
    // This point was solid in the L shape, so a miss shows that the old pieces are gone too.
    EXPECT_FALSE(poly->OverlapPoint({0.5f, 0.2f}));
}

} // namespace
} // namespace engine::test

// Rays, casts and overlaps: layer masks, triggers, ordering and the edge cases callers use.

#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// Runs rays, casts and overlap queries against three static unit boxes in a row on the x axis, and
// checks which colliders come back, in what order and with what contact data. The boxes differ in
// what filters look at: one is on the default layer, one on the Cars layer, and one is a trigger.
// Ray results are expected by distance, but overlap results by age, so the order in which the
// constructor builds the boxes matters. Some tests add further boxes of their own.
class QueryTest : public PhysicsTest {
protected:
    QueryTest() {
        Physics2D::SetGravity({0, 0});
        // The boxes span x from 2.5 to 3.5, 5.5 to 6.5 and 8.5 to 9.5; the distances and gaps used
        // in the tests come from these faces.
        near_ = MakeStaticBox("Near", {3, 0}, {1, 1});
        far_ = MakeStaticBox("Far", {6, 0}, {1, 1});
        far_->gameObject()->layer = LayerMask::NameToLayer("Cars");
        trigger_ = MakeStaticBox("Trigger", {9, 0}, {1, 1});
        trigger_->SetIsTrigger(true);
    }
    BoxCollider2D* near_;
    BoxCollider2D* far_;
    BoxCollider2D* trigger_;
};

TEST_F(QueryTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Cars"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Road"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    // An unknown name adds no bit, although NameToLayer gives -1 for it; using that as a shift
    // count would be undefined.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Cars", "Nope"}).value, (1u << 0) | (1u << 8));
    EXPECT_EQ(LayerMask::LayerToName(8), "Cars");
}

TEST_F(QueryTest, RaycastFirstAndAllRespectTheMaskAndIncludeTriggers) {
    struct Case { std::uint32_t mask; std::vector<Collider2D*> expected; };
    const std::uint32_t cars = 1u << 8;
    // Expected colliders are listed nearest first. The trigger shares the default layer with the
    // near box, so masking out Cars leaves both.
    const Case cases[] = {
        {Physics2D::kAllLayers, {near_, far_, trigger_}},
        {cars, {far_}},
        {~cars, {near_, trigger_}},
        {0, {}},
    };
    for (const Case& c : cases) {
        auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, kInfinity, c.mask);
        ASSERT_EQ(hits.size(), c.expected.size()) << "mask " << c.mask;
        for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].collider, c.expected[i]);
        RaycastHit2D first = Physics2D::Raycast({0, 0}, {1, 0}, kInfinity, c.mask);
        // The empty case is picked out first, since front() on an empty vector is undefined.
        EXPECT_EQ(first.collider, c.expected.empty() ? nullptr : c.expected.front());
    }
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    EXPECT_NEAR(hit.point.x, 2.5f, 0.02f);
    EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f)); // short of the first box
}

TEST_F(QueryTest, RayStartingInsideHitsAtZeroAndZeroDirectionIsAPointQuery) {
    RaycastHit2D inside = Physics2D::Raycast({3.2f, 0}, {1, 0});
    EXPECT_EQ(inside.collider, near_);
    EXPECT_EQ(inside.distance, 0.0f);
    // The box around the origin counts as the first hit and does not end the ray, so the other two
    // still follow.
    auto all = Physics2D::RaycastAll({3.2f, 0}, {1, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].collider, far_);

    auto point = Physics2D::RaycastAll({6, 0.2f}, {0, 0});
    ASSERT_EQ(point.size(), 1u);
    EXPECT_EQ(point[0].collider, far_);
    // x = 4.5 lies in the gap between 3.5 and 5.5.
    EXPECT_TRUE(Physics2D::RaycastAll({4.5f, 0}, {0, 0}).empty());
}

TEST_F(QueryTest, PointAndCircleQueriesComeOldestFirst) {
    // Spans x from 2.8 to 3.8, so x = 3.4 is inside both this box and the near one, which is
    // older.
    auto* overlapping = MakeStaticBox("Overlapping", {3.3f, 0}, {1, 1});
    auto points = Physics2D::OverlapPointAll({3.4f, 0});
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], near_);
    EXPECT_EQ(points[1], overlapping);
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0}), near_);
    // ~1u removes layer 0, which holds both boxes at this point.
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0}, ~1u), nullptr);

    // The circle reaches from x = 3.3 to 5.7. The newest box has the closest face, 0.7 away
    // against 1.0 for the others, yet it comes last, so the order is not by distance.
    auto circle = Physics2D::OverlapCircleAll({4.5f, 0}, 1.2f);
    ASSERT_EQ(circle.size(), 3u);
    EXPECT_EQ(circle[0], near_);
    EXPECT_EQ(circle[1], far_);
    EXPECT_EQ(circle[2], overlapping);
    EXPECT_EQ(Physics2D::OverlapCircleAll({4.5f, 0}, 1.2f, 1u << 8), std::vector<Collider2D*>{far_});
    EXPECT_EQ(Physics2D::OverlapBox({9, 0}, {0.2f, 0.2f}, 45), trigger_);
}

TEST_F(QueryTest, CircleCastReportsWhereItTouches) {
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.5f, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near_);
    // Distance is the travel of the circle's centre: the face at 2.5 less the radius 0.5. The
    // contact point stays on the face itself.
    EXPECT_NEAR(hit.distance, 2.0f, 0.03f);
    EXPECT_NEAR(hit.point.x, 2.5f, 0.03f);
    EXPECT_NEAR(hit.centroid.x, 2.0f, 0.03f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-2f);

    // Starting in contact: the collider's closest point, or the centre when inside.
    RaycastHit2D touching = Physics2D::CircleCast({2.2f, 0.1f}, 0.5f, {0, 0}, 0);
    EXPECT_EQ(touching.collider, near_);
    // The circle already reaches to x = 2.7, past the face, with its centre still outside the box.
    EXPECT_NEAR(touching.point.x, 2.5f, 0.02f);
    EXPECT_NEAR(touching.point.y, 0.1f, 0.02f);
    RaycastHit2D inside = Physics2D::CircleCast({3.1f, 0.1f}, 0.2f, {0, 0}, 0);
    EXPECT_NEAR(inside.point.x, 3.1f, 1e-4f);
    EXPECT_NEAR(inside.point.y, 0.1f, 1e-4f);
}

TEST_F(QueryTest, ClosestPointAndBounds) {
    // The nearest point on the left face keeps the query's y; a point already inside comes back
    // unchanged, as checked next.
    Vector2 c = near_->ClosestPoint({0, 0.2f});
    EXPECT_NEAR(c.x, 2.5f, 0.02f);
    EXPECT_NEAR(c.y, 0.2f, 0.02f);
    Vector2 inside = near_->ClosestPoint({3.1f, 0.1f});
    EXPECT_EQ(inside, Vector2(3.1f, 0.1f));
    Bounds b = far_->bounds();
    EXPECT_NEAR(b.center.x, 6, 1e-3f);
    EXPECT_NEAR(b.extents.x, 0.5f, 0.02f);
}

TEST_F(QueryTest, RayIntersectionThroughCollidersOnTheirZPlanesNearestFirst) {
    auto* back = MakeStaticBox("Back", {20, 0}, {2, 2});
    // The builder puts objects at z = 0, so depth has to be set afterwards.
    back->transform()->SetPosition({20, 0, 5});
    auto* front = MakeStaticBox("Front", {20, 0}, {2, 2});
    front->transform()->SetPosition({20, 0, -1});
    auto* level = MakeStaticBox("Level", {20, 0}, {2, 2});
    // A camera at z = -10 looking along +z through (20.5, 0.5).
    Ray ray(Vector3(20.5f, 0.5f, -10), Vector3(0, 0, 1));
    auto hits = Physics2D::GetRayIntersectionAll(ray);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, front);
    EXPECT_EQ(hits[1].collider, level);
    EXPECT_EQ(hits[2].collider, back);
    EXPECT_NEAR(hits[0].distance, 9, 1e-4f);
    // The front box is 9 away and the level one 10, so a limit of 9.5 leaves just the front one.
    EXPECT_EQ(Physics2D::GetRayIntersection(ray, 9.5f).collider, front);
    EXPECT_TRUE(Physics2D::GetRayIntersectionAll(ray, kInfinity, 1u << 8).empty());
}

TEST_F(QueryTest, DisabledCollidersAreNotFound) {
    near_->SetEnabled(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, far_);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    near_->gameObject()->SetActive(false);
    // Enabling the collider while its object is inactive must not bring it back; it is found again
    // once both are on.
    near_->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    near_->gameObject()->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), near_);
}

} // namespace
} // namespace engine::test

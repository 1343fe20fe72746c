// Angles, projections, rounding and frame changes that game code leans on (steering, wheels,
// cameras): tables of cases with the values worked out by hand.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// Compares axis by axis, so a failure names the component that is off, while the text in what
// tells which check it was. The tolerance is absolute, which suits the small values used here.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(MathCallsTest, AnglesWrapTheShortWayRound) {
    // One row drives two functions over the same pair of angles: t and lerp belong to LerpAngle,
    // moveBy and moved to MoveTowardsAngle.
    struct Case { float a, b, t, lerp, moveBy, moved; };
    const Case cases[] = {
        {10, 30, 0.5f, 20, 5, 15},
        {350, 10, 0.5f, 360, 5, 355},     // across 0: through 360, not back through 180
        {10, 350, 0.25f, 5, 100, 350},    // a step past the target stops at it
        {0, 180, 1, 180, 90, 90},
        {-90, 90, 0.5f, 0, 400, 90},
        {0, 90, 2, 90, 1, 1},             // t is clamped to 0..1
    };
    for (const Case& c : cases) {
        // The comparison is plain, not modulo 360, so the rows also fix which of several equal
        // angles comes back. From 10 to 350 the short difference is -20, and a quarter of it gives
        // 5. The oversized step on the same row must give the target as written, 350 and not -10.
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.lerp, 1e-3f) << c.a << " -> " << c.b;
        EXPECT_NEAR(Mathf::MoveTowardsAngle(c.a, c.b, c.moveBy), c.moved, 1e-3f) << c.a << " -> " << c.b;
    }
    struct Signed { Vector2 from, to; float degrees; };
    // Counter-clockwise is positive and length plays no part: {0, 1} lies at 90 degrees and {-1,
    // -1} at 225, hence 135. The last pair is a hair off exactly opposite, because the sign of a
    // true half turn would be ambiguous; its 179.94 degrees fits the 0.1 tolerance.
    for (const Signed& s : {Signed{{1, 0}, {0, 1}, 90}, Signed{{1, 0}, {0, -1}, -90}, Signed{{0, 1}, {-1, -1}, 135},
                            Signed{{2, 2}, {1, 1}, 0}, Signed{{1, 0}, {-1, 0.001f}, 180}})
        EXPECT_NEAR(Vector2::SignedAngle(s.from, s.to), s.degrees, 0.1f) << s.to.x << "," << s.to.y;
}

TEST(MathCallsTest, RoundingSmoothStepAndProjection) {
    struct Rounding { float v; int floor, ceil; };
    // The negative rows tell flooring from truncation: -1.5 must floor to -2, where a plain cast
    // to int would give -1.
    for (const Rounding& r : {Rounding{1.5f, 1, 2}, Rounding{-1.5f, -2, -1}, Rounding{2, 2, 2}, Rounding{-0.2f, -1, 0}}) {
        EXPECT_EQ(Mathf::FloorToInt(r.v), r.floor) << r.v;
        EXPECT_EQ(Mathf::CeilToInt(r.v), r.ceil) << r.v;
    }
    struct Smooth { float t, value; };
    // t is clamped first, so -1 and 3 give the two ends. At 0.25 the curve 3t² - 2t³ is 0.1875 -
    // 0.03125 = 0.15625, which makes 11.5625 between 10 and 20.
    for (const Smooth& s : {Smooth{-1, 10}, Smooth{0, 10}, Smooth{0.5f, 15}, Smooth{0.25f, 10 + 10 * 0.15625f}, Smooth{1, 20},
                            Smooth{3, 20}})
        EXPECT_NEAR(Mathf::SmoothStep(10, 20, s.t), s.value, 1e-4f) << s.t;

    ExpectNear(Vector3::Project({3, 4, 0}, {1, 0, 0}), {3, 0, 0}, "onto x");
    // The normal need not have unit length: the dot product 20 is divided by the squared length
    // 25, and 0.8 times {0, 5, 0} is {0, 4, 0}. Without that division the result would be 100
    // along y.
    ExpectNear(Vector3::Project({3, 4, 0}, {0, 5, 0}), {0, 4, 0}, "onto a long normal");
    ExpectNear(Vector3::Project({1, 1, 0}, {1, -1, 0}), {0, 0, 0}, "at right angles");
    // A zero normal has a squared length of 0, so dividing by it would give NaN. The expected
    // answer is the zero vector.
    ExpectNear(Vector3::Project({1, 2, 3}, {0, 0, 0}), {0, 0, 0}, "onto nothing");

    // With an upward unit normal and no offset, the signed distance of a point is its y. The point
    // at -1.5 shows that the sign survives below the plane.
    const Plane ground({0, 1, 0}, 0);
    for (const Vector3 p : {Vector3{0, 2, 0}, Vector3{5, -1.5f, 3}})
        EXPECT_NEAR(ground.GetDistanceToPoint(p), p.y, 1e-5f);
}

TEST(MathCallsTest, RotationsBetweenDirectionsAndBoundedTurns) {
    struct Case { Vector3 from, to; };
    for (const Case& c : {Case{{1, 0, 0}, {0, 1, 0}}, Case{{0, 2, 0}, {0, 0, 3}}, Case{{1, 1, 0}, {-1, 1, 0}},
                          Case{{1, 0, 0}, {1, 0, 0}}}) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // A rotation changes direction and not length, so both sides are normalised before
        // comparing: {0, 2, 0} can never be turned into {0, 0, 3} itself. The row with equal
        // directions covers the case where their cross product, and so the turning axis, is zero.
        ExpectNear(q * c.from.normalized(), c.to.normalized(), "from-to turns the one onto the other");
    }
    const Quaternion start = Quaternion::identity();
    const Quaternion goal = Quaternion::Euler(0, 0, 90);
    struct Turn { float maxDegrees, reached; };
    // The limit caps the turn without forcing it: 30 of the 90 degrees are covered, 200 stops at
    // the goal, and 0 stays at the start.
    for (const Turn& t : {Turn{30, 30}, Turn{90, 90}, Turn{200, 90}, Turn{0, 0}})
        EXPECT_NEAR(Quaternion::Angle(start, Quaternion::RotateTowards(start, goal, t.maxDegrees)), t.reached, 0.01f)
            << t.maxDegrees;
}

class TransformCallsTest : public EngineTest {};

TEST_F(TransformCallsTest, InverseDirectionsIgnorePositionAndVectorsAlsoUndoTheScale) {
    GameObject* car = GameObject::Create("Car");
    // The offset is there to be ignored: if a conversion treated its input as a point, 10 and 5
    // would leak into the results.
    car->transform()->SetPosition({10, 5, 0});
    car->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    car->transform()->SetLocalScale({2, 2, 1});
    struct Case { Vector3 world, direction, vector; };
    const Case cases[] = {
        {{0, 1, 0}, {1, 0, 0}, {0.5f, 0, 0}},    // world up is the car's forward (turned a quarter)
        {{1, 0, 0}, {0, -1, 0}, {0, -0.5f, 0}},
        {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
        {{3, 4, 0}, {4, -3, 0}, {2, -1.5f, 0}},
    };
    for (const Case& c : cases) {
        // Undoing a quarter turn maps (x, y) to (y, -x), so {3, 4, 0} becomes {4, -3, 0}. The
        // vector form then divides by the scale 2 as well, giving {2, -1.5, 0}; z has scale 1 and
        // stays.
        ExpectNear(car->transform()->InverseTransformDirection(c.world), c.direction, "direction");
        ExpectNear(car->transform()->InverseTransformVector(c.world), c.vector, "vector");
        // The way back starts from the direction and not the vector, since TransformDirection
        // leaves scale out too.
        ExpectNear(car->transform()->TransformDirection(c.direction), c.world, "round trip");
    }
}

TEST_F(TransformCallsTest, DetachChildrenKeepsTheirWorldPoses) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({10, 0, 0});
    car->transform()->SetRotation(Quaternion::Euler(0, 0, 45));
    GameObject* wheel = GameObject::Create("Wheel", car->transform());
    GameObject* door = GameObject::Create("Door", car->transform());
    wheel->transform()->SetLocalPosition({1, 0, 0});
    // Taken before detaching: one unit along the car's axis at 45 degrees puts the wheel at about
    // {10.707, 0.707, 0}.
    const Vector3 wheelAt = wheel->transform()->position();
    car->transform()->DetachChildren();
    EXPECT_EQ(car->transform()->childCount(), 0);
    EXPECT_EQ(wheel->transform()->parent(), nullptr);
    EXPECT_EQ(door->transform()->parent(), nullptr);
    ExpectNear(wheel->transform()->position(), wheelAt, "wheel stays where it was");
    // The wheel was given no rotation of its own, so the 45 degrees came from the car. After
    // detaching it must hold them itself.
    EXPECT_NEAR(wheel->transform()->eulerAngles().z, 45, 1e-3f);
    // The car and its two former children are now all roots of the same scene.
    EXPECT_EQ(car->scene().rootCount(), 3);
}

TEST_F(TransformCallsTest, FindByTagSkipsInactiveAndDestroyedObjects) {
    GameObject* first = GameObject::Create("Finish");
    GameObject* second = GameObject::Create("Finish 2");
    GameObject* hidden = GameObject::Create("Hidden");
    GameObject* gone = GameObject::Create("Gone");
    for (GameObject* go : {first, second, hidden, gone}) go->tag = "Finish";
    hidden->SetActive(false);
    // No frame is stepped in this test, so the object has to be gone by the time the searches run.
    DestroyImmediate(gone);
    EXPECT_EQ(GameObject::FindWithTag("Finish"), first);
    // The vector comparison checks order as well as content: the matches come in the order they
    // were created.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Finish"), (std::vector<GameObject*>{first, second}));
    EXPECT_EQ(GameObject::FindWithTag("Start"), nullptr);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Start").empty());
}

} // namespace
} // namespace engine::test

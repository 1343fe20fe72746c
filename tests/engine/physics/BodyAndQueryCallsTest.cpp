// Calls a driving game leans on: forces at a point, point velocities, freezing, sleeping,
// continuous collision, circle overlaps and casts, polygon paths, joint breaks by torque.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/RelativeJoint2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// Checks body calls and scene queries by building small worlds, making the call under test and
// comparing with values worked out by hand. Case tables run through one loop body, and where a
// case needs its own objects they are destroyed before the next case begins. Both fixtures start
// with zero gravity, so bodies move only through the calls a test makes, except in the rope test,
// which turns gravity on. Gravity and the layer matrix are set through static Physics2D calls and
// so are shared state rather than part of one body.
constexpr float kDegPerRad = 57.29578f;

class BodyCallsTest : public PhysicsTest {
protected:
    BodyCallsTest() { Physics2D::SetGravity({0, 0}); }
};

struct PushCase {
    Vector2 force;
    Vector2 offset;   // from the body's centre
    bool frozenRotation;
};

TEST_F(BodyCallsTest, AnImpulseAtAPointPushesAndTurnsUnlessRotationIsFrozen) {
    const PushCase cases[] = {
        {{2, 0}, {0, 0}, false},     // through the centre: no turn
        {{0, 3}, {0.5f, 0}, false},  // at the right edge, upwards: counter-clockwise
        {{0, 3}, {-0.5f, 0}, false}, // at the left edge: clockwise
        {{4, 0}, {0, 0.5f}, true},   // frozen: pushed, never turned
    };
    for (const PushCase& c : cases) {
        // The box stands at (1, 1) and not at the origin, so a world point mistaken for a local
        // one would give a different turn.
        Rigidbody2D* body = MakeDynamicBox("Box", {1, 1});
        body->SetFreezeRotation(c.frozenRotation);
        SimulateSteps(1);
        body->AddForceAtPosition(c.force, body->position() + c.offset, ForceMode2D::Impulse);
        // The turn is the 2D cross product of offset and impulse, divided by the inertia: at the
        // right edge 0.5 * 3 - 0 * 0 = 1.5, positive and so counter-clockwise; at the left edge
        // -1.5. Frozen cases take the 0 branch and skip the division, since Box2D keeps a zero
        // inertia for bodies with fixed rotation.
        const float turn = c.frozenRotation ? 0 : (c.offset.x * c.force.y - c.offset.y * c.force.x) / body->inertia();
        // No step runs between the impulse and these reads, so the impulse has to show in the
        // velocity at once.
        EXPECT_NEAR(body->velocity().x, c.force.x / body->mass(), 1e-4f);
        EXPECT_NEAR(body->velocity().y, c.force.y / body->mass(), 1e-4f);
        EXPECT_NEAR(body->angularVelocity(), turn * kDegPerRad, 1e-2f);
        EXPECT_EQ(body->freezeRotation(), c.frozenRotation);
        DestroyImmediate(body->gameObject());
    }
}

TEST_F(BodyCallsTest, PointVelocityAddsTheTurnToTheBodysVelocity) {
    Rigidbody2D* body = MakeDynamicBox("Wheel", {0, 0});
    SimulateSteps(1);
    body->SetVelocity({2, 0});
    body->SetAngularVelocity(90);   // a quarter turn a second, counter-clockwise
    // In radians 90 degrees is about 1.571, so the point one unit above the centre moves at 2 -
    // 1.571 = 0.429 and the one below at 3.571. The points are world positions; they equal offsets
    // here because the body sits at the origin and no step follows the velocity calls.
    const float w = 90 / kDegPerRad;
    struct Case { Vector2 point, expected; };
    const Case cases[] = {
        {{0, 0}, {2, 0}},
        {{0, 1}, {2 - w, 0}},    // the top moves backwards
        {{0, -1}, {2 + w, 0}},   // the bottom forwards
        {{1, 0}, {2, w}},
    };
    for (const Case& c : cases) {
        const Vector2 v = body->GetPointVelocity(c.point);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.point.x << "," << c.point.y;
    }
}

TEST_F(BodyCallsTest, ASleepingBodyStaysUntilWokenOrPushed) {
    Rigidbody2D* body = MakeDynamicBox("Box", {0, 0});
    SimulateSteps(1);
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    body->WakeUp();
    EXPECT_TRUE(body->IsAwake());
    body->Sleep();
    body->AddForce({1, 0}, ForceMode2D::Impulse);   // a push wakes it
    EXPECT_TRUE(body->IsAwake());
    SimulateSteps(10);
    // With mass 1 the impulse gives 1 unit a second, so ten steps of 0.01 s carry the box about
    // 0.1. Half of that is enough to tell it from a body that stayed asleep.
    EXPECT_GT(body->position().x, 0.05f);
}

TEST_F(BodyCallsTest, ContinuousDetectionStopsAFastBallAtAThinMovingWall) {
    struct Case { CollisionDetectionMode2D mode; bool passes; };
    for (const Case c : {Case{CollisionDetectionMode2D::Discrete, true}, Case{CollisionDetectionMode2D::Continuous, false}}) {
        // The wall has to be dynamic: Box2D sweeps fast bodies against static ones anyway, so a
        // static wall would not tell the two modes apart. The large mass keeps the ball from
        // knocking it away.
        Rigidbody2D* wall = MakeDynamicBox("Wall", {5, 0}, {0.1f, 4});
        wall->SetMass(1000);
        // Starting at 0.3 matters: one free step of 5 units puts the ball at 5.3, clear of the
        // wall between 4.95 and 5.05. A start at 0 would end inside the wall, where even discrete
        // detection finds an overlap.
        Rigidbody2D* ball = MakeBall("Ball", {0.3f, 0}, 0.1f);
        ball->SetCollisionDetectionMode(c.mode);
        EXPECT_EQ(ball->collisionDetectionMode(), c.mode);
        SimulateSteps(1);
        ball->SetVelocity({500, 0});   // five units a step: past the wall between two steps
        SimulateSteps(3);
        EXPECT_EQ(ball->position().x > 5, c.passes) << "x " << ball->position().x;
        DestroyImmediate(wall->gameObject());
        DestroyImmediate(ball->gameObject());
        SimulateSteps(1);
    }
}

TEST_F(BodyCallsTest, DensityGivesTheAutomaticMass) {
    struct Case { float density; float mass; };
    for (const Case c : {Case{1, 2}, Case{2.5f, 5}, Case{-1, 0}}) {   // a 2 x 1 box; no negative density
        Rigidbody2D* body = MakeDynamicBox("Box", {0, 0}, {2, 1});
        body->SetUseAutoMass(true);
        auto* box = body->GetComponent<BoxCollider2D>();
        box->SetDensity(c.density);
        SimulateSteps(1);
        EXPECT_GE(box->density(), 0.0f);
        // An expected mass of 0 marks the negative density, for which only the clamped density is
        // checked. The others are density times area, such as 2.5 * (2 * 1) = 5.
        if (c.mass > 0) {
            EXPECT_NEAR(body->mass(), c.mass, 1e-3f) << c.density;
        }
        DestroyImmediate(body->gameObject());
    }
}

TEST_F(BodyCallsTest, LayerCollisionMaskListsTheLayersALayerMeets) {
    const int cars = 8, road = 9;
    // The test needs a matrix in which no pair is ignored yet, or this first comparison fails.
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(cars), Physics2D::kAllLayers);
    Physics2D::IgnoreLayerCollision(cars, road);
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(cars), Physics2D::kAllLayers & ~(1u << road));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(road) & (1u << cars), 0u);   // both ways
    // Undoes the ignored pair, which also checks that clearing it through one layer restores the
    // mask of the other.
    Physics2D::IgnoreLayerCollision(cars, road, false);
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(road), Physics2D::kAllLayers);
}

// Two unit boxes lie along the x axis for the queries. A covers x 2.5 to 3.5 and y -0.5 to 0.5; B
// covers x 5.5 to 6.5 and y 0.1 to 1.1, so its lower face is just above the axis. B alone is put
// on layer 8, which lets the mask cases pick it out or leave it out.
class CircleQueryTest : public PhysicsTest {
protected:
    CircleQueryTest() {
        Physics2D::SetGravity({0, 0});
        a_ = MakeStaticBox("A", {3, 0}, {1, 1});
        b_ = MakeStaticBox("B", {6, 0.6f}, {1, 1});
        b_->gameObject()->layer = 8;
        SimulateSteps(1);
    }
    BoxCollider2D* a_;
    BoxCollider2D* b_;
};

TEST_F(CircleQueryTest, OverlapCircleFindsWhatTheCircleTouchesInTheMask) {
    // A's left face is at 2.5: a circle at 2.1 with radius 0.5 reaches 2.6 and touches it, while
    // one at 1.4 reaches only 1.9.
    struct Case { Vector2 centre; float radius; std::uint32_t mask; Collider2D* expected; };
    const Case cases[] = {
        {{3, 0}, 0.1f, Physics2D::kAllLayers, a_},        // inside
        {{2.1f, 0}, 0.5f, Physics2D::kAllLayers, a_},     // reaches the left face
        {{1.4f, 0}, 0.5f, Physics2D::kAllLayers, nullptr},
        {{6, 0.6f}, 0.2f, ~(1u << 8), nullptr},           // masked out
        {{6, 0.6f}, 0.2f, 1u << 8, b_},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Physics2D::OverlapCircle(c.centre, c.radius, c.mask), c.expected) << c.centre.x << " r " << c.radius;
}

TEST_F(CircleQueryTest, OverlapBoxAllListsEveryColliderInTheTurnedBox) {
    // This box covers x 2.5 to 6.5 and y -0.1 to 0.1, so it meets B only along B's lower face at
    // 0.1; touching faces count. The narrower one covers x 4 to 5 and falls in the gap from 3.5 to
    // 5.5.
    EXPECT_EQ(Physics2D::OverlapBoxAll({4.5f, 0}, {4, 0.2f}, 0).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapBoxAll({4.5f, 0}, {1, 0.2f}, 0).size(), 0u);
    EXPECT_EQ(Physics2D::OverlapBoxAll({4.5f, 0}, {4, 0.2f}, 90).size(), 0u);   // stood upright: between them
}

TEST_F(CircleQueryTest, CircleCastAllHitsInOrderOfDistanceAndAThinRayMissesWhatTheCircleClips) {
    // B's lower face is 0.1 above the path, so a radius of 0.3 clips it and a radius of 0.05
    // passes below. The distance is how far the centre travels: 2.5 - 0.3 = 2.2 for A, which is
    // also why a cast of length 2 finds nothing.
    const auto wide = Physics2D::CircleCastAll({0, 0}, 0.3f, {1, 0});
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0].collider, a_);
    EXPECT_EQ(wide[1].collider, b_);
    EXPECT_NEAR(wide[0].distance, 2.2f, 0.02f);   // the circle's edge meets the left face at 2.5
    EXPECT_LT(wide[0].distance, wide[1].distance);
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 0.05f, {1, 0}).size(), 1u);   // B lies above the thin one
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 0.3f, {1, 0}, 2.0f).size(), 0u);   // too short
    // The length must be given to reach the mask parameter, so infinity stands for no limit. With
    // A masked out, B is the one hit left.
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 0.3f, {1, 0}, kInfinity, 1u << 8).size(), 1u);
}

TEST_F(BodyCallsTest, PolygonPathsEachBecomeSolid) {
    auto* shape = MakeObject("Track", {0, 0})->AddComponent<PolygonCollider2D>();
    shape->SetPathCount(2);
    shape->SetPath(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    shape->SetPath(1, {{3, 0}, {4, 0}, {3.5f, 1}});
    SimulateSteps(1);
    EXPECT_EQ(shape->pathCount(), 2);
    EXPECT_EQ(shape->GetTotalPointCount(), 7);
    struct Case { Vector2 point; bool inside; };
    // (3.1, 0.9) lies within the triangle's bounding box but outside its sloping side, since at
    // height 0.9 the triangle spans only 3.45 to 3.55. It fails if the path is treated as a
    // rectangle.
    for (const Case c : {Case{{0.5f, 0.5f}, true}, Case{{3.5f, 0.3f}, true}, Case{{2, 0.5f}, false},
                         Case{{3.1f, 0.9f}, false}})
        EXPECT_EQ(Physics2D::OverlapPoint(c.point) == shape, c.inside) << c.point.x << "," << c.point.y;

    // Index 3 with two paths present makes the count 4, and the skipped index 2 is left as an
    // empty path.
    shape->SetPath(3, {{6, 0}, {7, 0}, {7, 1}});   // past the end: grows the list
    EXPECT_EQ(shape->pathCount(), 4);
    EXPECT_TRUE(shape->GetPath(2).empty());
    // Shrinking drops the triangle and the path at index 3, so only the square's four points
    // remain and the triangle's old place must be empty after a step.
    shape->SetPathCount(1);
    SimulateSteps(1);
    EXPECT_EQ(shape->GetTotalPointCount(), 4);
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 0.3f}), nullptr);
}

TEST_F(BodyCallsTest, AJointBreaksWhenItsTorqueExceedsTheBreakTorque) {
    struct Case { float breakTorque; bool breaks; };
    for (const Case c : {Case{kInfinity, false}, Case{1e6f, false}, Case{0.5f, true}}) {
        Rigidbody2D* base = MakeObject("Base", {0, 0})->AddComponent<Rigidbody2D>();
        base->SetBodyType(RigidbodyType2D::Static);
        Rigidbody2D* arm = MakeDynamicBox("Arm", {1, 0}, {2, 0.2f});
        auto* weld = base->gameObject()->AddComponent<RelativeJoint2D>();
        weld->SetConnectedBody(arm);
        // The joint's own limits are set far above the push so that it resists instead of giving
        // way. Stopping an angular impulse of 50 within one 0.01 s step takes a torque of about
        // 5000, well over 0.5 and well under 1e6.
        weld->SetMaxTorque(1e6f);
        weld->SetMaxForce(1e6f);
        weld->SetCorrectionScale(1);
        weld->SetBreakTorque(c.breakTorque);
        // The reference turns false once the joint is destroyed, whereas the raw pointer would
        // dangle after a break.
        Ref<RelativeJoint2D> alive(weld);
        StepPhysicsFrames(2);
        arm->AddTorque(50, ForceMode2D::Impulse);   // the joint must hold against it
        StepPhysicsFrames(3);
        EXPECT_EQ(!alive, c.breaks) << c.breakTorque;
        DestroyImmediate(base->gameObject());
        DestroyImmediate(arm->gameObject());
    }
}

TEST_F(BodyCallsTest, ConnectedBodiesCollideOnlyWhenTheJointSaysSo) {
    Physics2D::SetGravity({0, -10});
    for (const bool collide : {false, true}) {
        GameObject* floorObject = MakeObject("Floor", {0, 0});
        floorObject->AddComponent<BoxCollider2D>()->SetSize({4, 1});
        Rigidbody2D* floor = floorObject->AddComponent<Rigidbody2D>();
        floor->SetBodyType(RigidbodyType2D::Static);
        Rigidbody2D* ball = MakeBall("Ball", {0, 3}, 0.3f);
        auto* rope = floorObject->AddComponent<DistanceJoint2D>();
        rope->SetConnectedBody(ball);
        // As a maximum only, the distance lets the ball come closer to the floor. A fixed distance
        // would hold it up in both cases and hide the difference.
        rope->SetMaxDistanceOnly(true);
        rope->SetEnableCollision(collide);
        SimulateSteps(150);
        // Colliding, the ball rests on the floor; else it falls through and hangs on the rope.
        EXPECT_EQ(ball->position().y > 0.5f, collide) << ball->position().y;
        DestroyImmediate(floorObject);
        DestroyImmediate(ball->gameObject());
    }
}

} // namespace
} // namespace engine::test

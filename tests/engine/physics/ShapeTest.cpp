// Collider shapes that Box2D lacks or treats differently: capsules, two-sided edges; and the
// slider and relative joints.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/RelativeJoint2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// Tests capsules and edge paths by probing points, rays and moving balls, and two joints by the
// pose they settle in. Setups are chosen so that a wrong result lands far from the expected one,
// for instance by running long enough to overshoot a limit or cross a path.
class ShapeTest : public PhysicsTest {};

TEST_F(ShapeTest, CapsuleHasRoundEndsInEitherDirection) {
    struct Case { CapsuleDirection2D direction; Vector2 size; Vector2 inside[2]; Vector2 outside[2]; };
    // A vertical 1 by 3 capsule has caps of radius 0.5 centred at y = 1 and -1. The point (0.45,
    // 1.45) is within the 1 by 3 rectangle but about 0.64 from the cap centre, so it tells a
    // capsule from a box.
    const Case cases[] = {
        {CapsuleDirection2D::Vertical, {1, 3}, {{0, 1.45f}, {0.45f, 0}}, {{0.45f, 1.45f}, {0, 1.55f}}},
        {CapsuleDirection2D::Horizontal, {3, 1}, {{1.45f, 0}, {0, 0.45f}}, {{1.45f, 0.45f}, {1.55f, 0}}},
    };
    for (const Case& c : cases) {
        auto* capsule = MakeObject("Capsule", {0, 0})->AddComponent<CapsuleCollider2D>();
        capsule->SetDirection(c.direction);
        capsule->SetSize(c.size);
        for (Vector2 p : c.inside) EXPECT_TRUE(capsule->OverlapPoint(p)) << p.x << "," << p.y;
        for (Vector2 p : c.outside) EXPECT_FALSE(capsule->OverlapPoint(p)) << p.x << "," << p.y;
        DestroyImmediate(capsule->gameObject());
    }
}

TEST_F(ShapeTest, EdgePathsCollideFromBothSides) {
    MakeGround("Road", {{-5, 0}, {0, 0.5f}, {5, 0}});
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* above = MakeBall("Above", {-2, 3}, 0.3f);
    Rigidbody2D* below = MakeBall("Below", {2, -3}, 0.3f);
    above->SetVelocity({0, -5});
    below->SetVelocity({0, 5});
    // 1.5 s at speed 5 is 7.5 units, more than enough to pass through the path if it failed to
    // stop a ball.
    SimulateSteps(150);
    // Height of the path at x: 0.5 at the middle, 0 at x = -5 and 5, and 0.3 at x = -2.
    auto height = [](float x) { return 0.5f * (1 - std::fabs(x) / 5); };
    EXPECT_GT(above->position().y, height(above->position().x) + 0.25f);
    EXPECT_LT(below->position().y, height(below->position().x) - 0.25f);
    // Rays meet the path from either side too.
    EXPECT_TRUE(Physics2D::Raycast({-2, 5}, {0, -1}));
    EXPECT_TRUE(Physics2D::Raycast({2, -5}, {0, 1}));
}

TEST_F(ShapeTest, SliderKeepsToItsAxisWithinLimits) {
    Rigidbody2D* rail = MakeObject("Rail", {0, 0})->AddComponent<Rigidbody2D>();
    rail->SetBodyType(RigidbodyType2D::Static);
    Rigidbody2D* trolley = MakeDynamicBox("Trolley", {0, 0});
    auto* slider = rail->gameObject()->AddComponent<SliderJoint2D>();
    slider->SetConnectedBody(trolley);
    slider->SetAutoConfigureConnectedAnchor(true);
    slider->SetAngle(0);
    slider->SetUseLimits(true);
    slider->SetLimits({-1, 3});
    slider->SetMotor({2, 1000});
    slider->SetUseMotor(true);
    // Three seconds at motor speed 2 would reach 6, so it is the upper limit that holds the
    // trolley at 3.
    SimulateSteps(300);
    EXPECT_NEAR(trolley->position().x, 3, 0.02f);
    EXPECT_NEAR(trolley->position().y, 0, 0.02f); // gravity cannot pull it off the rail
    EXPECT_NEAR(trolley->rotation(), 0, 0.5f);
    EXPECT_NEAR(slider->jointTranslation(), 3, 0.02f);
}

TEST_F(ShapeTest, RelativeJointDrivesTowardsItsOffset) {
    Rigidbody2D* leader = MakeDynamicBox("Leader", {0, 0});
    leader->SetGravityScale(0);
    Rigidbody2D* follower = MakeDynamicBox("Follower", {0, -2});
    follower->SetGravityScale(0);
    auto* joint = leader->gameObject()->AddComponent<RelativeJoint2D>();
    joint->SetConnectedBody(follower);
    joint->SetAutoConfigureOffset(false);
    joint->SetLinearOffset({2, 1});
    joint->SetAngularOffset(30);
    // A kinematic leader is not moved by the joint and stays at the origin unturned, so the
    // follower's world pose can be compared directly with the offset.
    leader->SetBodyType(RigidbodyType2D::Kinematic);
    SimulateSteps(300);
    EXPECT_NEAR(follower->position().x, 2, 0.05f);
    EXPECT_NEAR(follower->position().y, 1, 0.05f);
    EXPECT_NEAR(follower->rotation(), 30, 1);
}

} // namespace
} // namespace engine::test

// Hinge, fixed, distance and break force; constant forces.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// Builds small jointed setups, runs them for a known time and compares the resulting pose or speed
// with hand-worked values. Most joints sit on a static or free body and name the other through
// SetConnectedBody. SimulateSteps is enough for the motion itself, but the break test needs whole
// frames. A second fixture further down covers materials, where the outcome is read from how high
// a ball bounces and how far a box slides.
class JointTest : public PhysicsTest {};

TEST_F(JointTest, HingeMotorTurnsAndLimitsStopIt) {
    Rigidbody2D* base = MakeObject("Base", {0, 0})->AddComponent<Rigidbody2D>();
    base->SetBodyType(RigidbodyType2D::Static);
    // The arm is 2 long and centred at x = 1, so its left end starts on the hinge and the joint
    // has no initial error to correct.
    Rigidbody2D* arm = MakeDynamicBox("Arm", {1, 0}, {2, 0.2f});
    arm->SetGravityScale(0);
    auto* hinge = base->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(arm);
    hinge->SetConnectedAnchor({-1, 0}); // the arm's left end, on the base's origin
    hinge->SetMotor({90, 1000});
    hinge->SetUseMotor(true);
    // 100 steps of 0.01 s are one second, so a motor speed of 90 degrees per second gives a turn
    // of about 90 degrees.
    SimulateSteps(100);
    EXPECT_NEAR(arm->rotation(), 90, 3);
    EXPECT_NEAR(hinge->jointSpeed(), 90, 3);
    Vector2 end = arm->GetRelativePoint({-1, 0});
    EXPECT_NEAR(end.x, 0, 0.01f);
    EXPECT_NEAR(end.y, 0, 0.01f);

    hinge->SetLimits({-30, 120});
    hinge->SetUseLimits(true);
    // Two more seconds would take the motor to about 270 degrees without the limit; it must stop
    // at 120.
    SimulateSteps(200);
    EXPECT_NEAR(hinge->jointAngle(), 120, 2);
}

TEST_F(JointTest, FixedJointCarriesTheConnectedBody) {
    Rigidbody2D* car = MakeDynamicBox("Car", {0, 5});
    Rigidbody2D* item = MakeDynamicBox("CarConnect", {1.5f, 5.5f}, {0.5f, 0.5f});
    auto* joint = item->gameObject()->AddComponent<FixedJoint2D>();
    joint->SetConnectedBody(car);
    joint->SetAutoConfigureConnectedAnchor(true);
    car->SetVelocity({3, 0});
    car->SetAngularVelocity(45);
    SimulateSteps(100);
    // Reads the item's position in the car's own space, where it should remain (1.5, 0.5) however
    // far the car has flown or turned.
    Vector2 offset = car->GetPoint(item->position());
    EXPECT_NEAR(offset.x, 1.5f, 0.02f);
    EXPECT_NEAR(offset.y, 0.5f, 0.02f);
    EXPECT_NEAR(item->rotation() - car->rotation(), 0, 0.5f);
}

TEST_F(JointTest, DistanceJointAsRodOrRope) {
    struct Case { bool rope; float expectedLength; };
    for (Case c : {Case{false, 2.0f}, Case{true, 2.0f}}) {
        Rigidbody2D* hook = MakeObject("Hook", {0, 10})->AddComponent<Rigidbody2D>();
        hook->SetBodyType(RigidbodyType2D::Static);
        Rigidbody2D* ball = MakeBall("Ball", {0, 8}, 0.2f);
        auto* joint = hook->gameObject()->AddComponent<DistanceJoint2D>();
        joint->SetConnectedBody(ball);
        joint->SetMaxDistanceOnly(c.rope);
        SimulateSteps(100);
        // The ball starts 2 below the hook, and its weight keeps even the rope taut, so both cases
        // settle at the same length.
        EXPECT_NEAR((ball->position() - Vector2(0, 10)).magnitude(), c.expectedLength, 0.02f);
        // Thrown up: a rod keeps its length, a rope goes slack.
        ball->SetVelocity({0, 8});
        // In 0.1 s a free ball rises about 0.75, which leaves a slack rope near 1.25 long, well
        // under the 1.8 checked below.
        SimulateSteps(10);
        float length = (ball->position() - Vector2(0, 10)).magnitude();
        if (c.rope) EXPECT_LT(length, 1.8f); else EXPECT_NEAR(length, 2.0f, 0.05f);
        DestroyImmediate(hook->gameObject());
        DestroyImmediate(ball->gameObject());
    }
}

TEST_F(JointTest, JointBreaksWhenPulledBeyondItsBreakForce) {
    Rigidbody2D* hook = MakeObject("Hook", {0, 10})->AddComponent<Rigidbody2D>();
    hook->SetBodyType(RigidbodyType2D::Static);
    Rigidbody2D* weight = MakeBall("Weight", {0, 8});
    weight->SetMass(1);
    auto* joint = hook->gameObject()->AddComponent<DistanceJoint2D>();
    joint->SetConnectedBody(weight);
    joint->SetBreakForce(50); // holds 1 kg against gravity
    // Tests false once the joint is destroyed, which the raw pointer could not tell.
    Ref<DistanceJoint2D> handle(joint);
    // Whole frames instead of bare steps, because a broken joint is removed at the end of a frame.
    StepPhysicsFrames(50);
    ASSERT_TRUE(handle);
    EXPECT_NEAR(weight->position().y, 8, 0.02f);
    weight->SetMass(10); // ~98 N now
    StepPhysicsFrames(5);
    EXPECT_FALSE(handle); // destroyed at the end of the frame it broke in
    // 0.6 s of free fall is about 1.8 units, so the weight ends near y = 6.2 if nothing holds it
    // any more.
    StepPhysicsFrames(60);
    EXPECT_LT(weight->position().y, 7);
}

TEST_F(JointTest, JointWhoseConnectedBodyWasDestroyedGoesIdle) {
    Rigidbody2D* car = MakeDynamicBox("Car", {10, 10});
    car->SetGravityScale(0);
    Rigidbody2D* wheel = MakeBall("Wheel", {11, 9});
    auto* joint = car->gameObject()->AddComponent<HingeJoint2D>();
    joint->SetConnectedBody(wheel);
    joint->SetAnchor({1, -1});
    SimulateSteps(10);
    DestroyImmediate(wheel->gameObject());
    // Clears what the hinge and the hanging wheel gave the car, so with gravity off any later
    // drift would come from the leftover joint.
    car->SetVelocity({0, 0});
    car->SetAngularVelocity(0);
    Vector2 before = car->position();
    SimulateSteps(50);
    // Not pulled towards its old connected anchor read as a world point.
    EXPECT_NEAR(car->position().x, before.x, 1e-3f);
    EXPECT_NEAR(car->position().y, before.y, 1e-3f);
    EXPECT_EQ(joint->box2dJoint(), nullptr);
}

TEST_F(JointTest, ConstantForcePushesEveryStepWhileEnabled) {
    Rigidbody2D* rb = MakeDynamicBox("Sleigh", {0, 0});
    rb->SetGravityScale(0);
    rb->SetMass(2);
    auto* force = rb->gameObject()->AddComponent<ConstantForce2D>();
    force->force = {4, 0};
    SimulateSteps(100); // a = 2 for 1 s
    EXPECT_NEAR(rb->velocity().x, 2, 1e-3f);
    // With the force off and no gravity the speed must stay at 2: neither rising further nor
    // dropping back.
    force->SetEnabled(false);
    SimulateSteps(100);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-3f);
    force->SetEnabled(true);
    // The world force is cleared so that the relative one alone adds speed: another 2 on top of
    // the 2 already there makes 4.
    force->force = {};
    force->relativeForce = {0, 4};
    rb->SetRotation(-90); // local up is world right
    SimulateSteps(100);
    EXPECT_NEAR(rb->velocity().x, 4, 1e-2f);
    force->relativeForce = {};
    force->torque = 1;
    SimulateSteps(10);
    EXPECT_GT(rb->angularVelocity(), 0);
}

class MaterialTest : public PhysicsTest {};

TEST_F(MaterialTest, BouncinessAndFrictionComeFromTheColliderOrItsBody) {
    struct Case { PhysicsMaterial2D material; bool onBody; bool bounces; };
    // Material values are friction, then bounciness. The floor has no material set during this
    // loop, so the bounce has to come from the ball's collider (second row) or its body (third
    // row).
    const Case cases[] = {
        {{0.4f, 0.0f}, false, false},
        {{0.4f, 1.0f}, false, true},
        {{0.4f, 1.0f}, true, true},
    };
    auto* floor = MakeStaticBox("Floor", {0, -0.5f}, {40, 1});
    for (const Case& c : cases) {
        Rigidbody2D* ball = MakeBall("Ball", {0, 3});
        if (c.onBody) ball->SetSharedMaterial(c.material);
        else ball->GetComponent<Collider2D>()->SetSharedMaterial(c.material);
        float peakAfterBounce = 0;
        bool landed = false;
        for (int i = 0; i < 200; ++i) {
            SimulateSteps(1);
            // The ball has radius 0.5 and rests at y = 0.5. Tracking the peak before it lands
            // would just record the drop height of 3.
            if (ball->position().y < 0.6f) landed = true;
            if (landed) peakAfterBounce = std::max(peakAfterBounce, ball->position().y);
        }
        if (c.bounces) EXPECT_GT(peakAfterBounce, 2.0f); else EXPECT_LT(peakAfterBounce, 0.7f);
        DestroyImmediate(ball->gameObject());
    }

    // On a frictionless floor a pushed box keeps sliding; on a rough one it stops.
    for (float friction : {0.0f, 1.0f}) {
        // Floor and box get the same friction, so the result does not hinge on how two different
        // values are combined.
        floor->SetSharedMaterial(PhysicsMaterial2D{friction, 0});
        Rigidbody2D* box = MakeDynamicBox("Box", {0, 0.5f});
        box->GetComponent<Collider2D>()->SetSharedMaterial(PhysicsMaterial2D{friction, 0});
        // Lets the box settle on the floor before the push.
        SimulateSteps(20);
        box->SetVelocity({3, 0});
        // At friction 1 the box slows by about 9.8 per second, so a speed of 3 is gone in roughly
        // 0.3 s of this one second.
        SimulateSteps(100);
        if (friction == 0) EXPECT_NEAR(box->velocity().x, 3, 0.05f); else EXPECT_NEAR(box->velocity().x, 0, 0.05f);
        DestroyImmediate(box->gameObject());
    }
}

} // namespace
} // namespace engine::test

// Constraints: frozen axes stay put under collisions, forces and gravity.

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// Checks what a constrained body does when something tries to move it. One test strikes a target
// under a table of constraint values, one pushes along frozen and free axes together, and one
// teleports a fully frozen body and then releases it. Bodies come from the scene builders and are
// advanced with SimulateSteps, so no frame loop is involved. Held axes must show zero velocity,
// while free axes must really move, so a body that merely sat still would fail.
class FreezeTest : public PhysicsTest {};

struct FreezeCase {
    const char* name;
    RigidbodyConstraints2D constraints;
    bool xHeld, yHeld, rotationHeld;
};

TEST_F(FreezeTest, FrozenAxesHoldWhenHitOffCentreUnderGravity) {
    const FreezeCase cases[] = {
        {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX, true, false, false},
        {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY, false, true, false},
        {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation, false, false, true},
        {"FreezePosition", RigidbodyConstraints2D::FreezePosition, true, true, false},
        {"FreezeAll", RigidbodyConstraints2D::FreezeAll, true, true, true},
    };
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody2D* target = MakeDynamicBox("Target", {0, 5});
        target->SetConstraints(c.constraints);
        // A heavy, fast box strikes the upper half from the left.
        Rigidbody2D* hammer = MakeDynamicBox("Hammer", {-3, 5.4f}, {0.6f, 0.6f});
        // Weightless, the hammer stays at y = 5.4, 0.4 above the target's starting centre, so the
        // blow also turns the target. The faces start 2.2 apart, which 20 units per second covers
        // in about 11 of the 60 steps.
        hammer->SetGravityScale(0);
        hammer->SetMass(10);
        hammer->SetVelocity({20, 0});
        // Peaks rather than final values, so an axis that slipped and came back is still caught.
        float maxDx = 0, maxDy = 0, maxTurn = 0;
        for (int i = 0; i < 60; ++i) {
            SimulateSteps(1);
            maxDx = std::max(maxDx, std::fabs(target->position().x - 0));
            maxDy = std::max(maxDy, std::fabs(target->position().y - 5));
            maxTurn = std::max(maxTurn, std::fabs(target->rotation()));
            // Braced: the EXPECT macros end in an if/else of their own.
            if (c.xHeld) {
                EXPECT_EQ(target->velocity().x, 0.0f);
            }
            if (c.yHeld) {
                EXPECT_EQ(target->velocity().y, 0.0f);
            }
            if (c.rotationHeld) {
                EXPECT_EQ(target->angularVelocity(), 0.0f);
            }
        }
        if (c.xHeld) EXPECT_LT(maxDx, 1e-5f); else EXPECT_GT(maxDx, 0.5f);
        if (c.yHeld) EXPECT_LT(maxDy, 1e-5f); else EXPECT_GT(maxDy, 0.5f);
        if (c.rotationHeld) EXPECT_LT(maxTurn, 1e-4f); else EXPECT_GT(maxTurn, 1.0f);
        // The next case builds at the same places and would collide with leftovers.
        DestroyImmediate(target->gameObject());
        DestroyImmediate(hammer->gameObject());
    }
}

TEST_F(FreezeTest, ForcesDoNothingOnFrozenAxes) {
    Rigidbody2D* rb = MakeDynamicBox("Box", {0, 0});
    rb->SetGravityScale(0);
    rb->SetConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    rb->AddForce({100, 100}, ForceMode2D::Impulse);
    rb->AddTorque(100, ForceMode2D::Impulse);
    // Passes the current y velocity through, so the call tries to change x alone.
    rb->SetVelocity({5, rb->velocity().y});
    SimulateSteps(10);
    EXPECT_EQ(rb->position().x, 0.0f);
    EXPECT_GT(rb->position().y, 1.0f);
    EXPECT_EQ(rb->rotation(), 0.0f);
}

TEST_F(FreezeTest, ReleasingConstraintsLetsTheBodyFallAndTeleportMovesAFrozenBody) {
    Rigidbody2D* wheel = MakeBall("Wheel", {0, 5});
    wheel->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    SimulateSteps(50);
    EXPECT_EQ(wheel->position().y, 5.0f);
    // Moving a frozen body's transform moves where it is held.
    wheel->transform()->SetPosition({2, 6, 0});
    SimulateSteps(50);
    EXPECT_NEAR(wheel->position().x, 2, 1e-5f);
    EXPECT_NEAR(wheel->position().y, 6, 1e-5f);
    wheel->SetConstraints(RigidbodyConstraints2D::None);
    SimulateSteps(50);
    // Half a second of fall from y = 6 is about 1.2 units, ending near 4.8.
    EXPECT_LT(wheel->position().y, 5.0f);
}

} // namespace
} // namespace engine::test

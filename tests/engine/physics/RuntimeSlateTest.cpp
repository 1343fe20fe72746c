// What one runtime sets up in the 2D world is gone in the next one.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

// Changes gravity, a layer pair, a layer name and the collider list in one runtime, destroys it,
// and expects a second runtime to start from defaults. The runtimes live in nested scopes so that
// they never overlap.
TEST(PhysicsRuntimeSlateTest, SettingsAndCollidersDoNotCarryOverToTheNextRuntime) {
    // Default gravity is read from a throwaway runtime instead of being written in as a number.
    const Vector2 defaultGravity = [] {
        test::HeadlessRuntime probe;
        return Physics2D::gravity();
    }();
    {
        test::HeadlessRuntime engine;
        engine.CreateScene();
        Physics2D::SetGravity({0, 0});
        Physics2D::IgnoreLayerCollision(1, 2);
        LayerMask::SetLayerName(12, "Clouds");
        GameObject::Create("Box")->AddComponent<BoxCollider2D>();
        engine.StepFrames(2);
        // Proves there was a collider to clear; otherwise the empty check at the end would mean
        // little.
        ASSERT_EQ(PhysicsWorld2D::Get().colliders().size(), 1u);
    }
    test::HeadlessRuntime engine;
    EXPECT_EQ(Physics2D::gravity().x, defaultGravity.x);
    EXPECT_EQ(Physics2D::gravity().y, defaultGravity.y);
    EXPECT_LT(defaultGravity.y, 0.0f);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(1, 2));
    EXPECT_EQ(LayerMask::NameToLayer("Clouds"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_TRUE(PhysicsWorld2D::Get().colliders().empty());
}

} // namespace
} // namespace engine

// The physics step inside the frame loop: after FixedUpdate, with fixedDeltaTime, and
// contact callbacks in the fixed step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collision2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

std::vector<std::string>* g_log = nullptr;

class StepProbe : public Behaviour {
public:
    Ref<Rigidbody2D> body;
    float lastY = 0;
    void FixedUpdate() override {
        g_log->push_back("fixed");
        lastY = body->position().y;
    }
    void OnCollisionEnter2D(Collision2D&) override {
        g_log->push_back(Time::inFixedTimeStep() ? "enter in step" : "enter outside");
        EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    }
};

class FrameLoopTest : public PhysicsTest {};

TEST_F(FrameLoopTest, StepsFollowFixedDeltaTimeAndContactsComeInsideTheStep) {
    std::vector<std::string> log;
    g_log = &log;
    MakeStaticBox("Ground", {0, -0.5f}, {10, 1});
    Rigidbody2D* ball = MakeBall("Ball", {0, 0.5f}); // resting on the ground
    auto* probe = ball->gameObject()->AddComponent<StepProbe>();
    probe->body = ball;

    Time::SetFixedDeltaTime(0.02f);
    StepFrames(1, 0.1f); // five fixed steps in one frame
    ASSERT_GE(log.size(), 5u);
    int fixed = 0;
    for (const auto& e : log) fixed += e == "fixed" ? 1 : 0;
    EXPECT_EQ(fixed, 5);
    ASSERT_NE(std::find(log.begin(), log.end(), "enter in step"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "enter outside"), log.end());
    // The enter follows the first step's FixedUpdate.
    EXPECT_EQ(log[0], "fixed");
    g_log = nullptr;
}

TEST_F(FrameLoopTest, FallMatchesGravityOverFixedSteps) {
    Rigidbody2D* ball = MakeBall("Ball", {0, 100});
    Time::SetFixedDeltaTime(0.01f);
    StepFrames(50, 0.02f); // one second
    // Symplectic Euler over 100 steps: v = g t exactly, y drops by g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(ball->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(ball->position().y, 100 - 9.81f * 0.0001f * 100 * 101 / 2, 0.05f);
}

} // namespace
} // namespace engine::test

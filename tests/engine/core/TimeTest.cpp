/*
 * Drives the engine clock with made-up frame lengths and checks that scaled time, unscaled time
 * and the fixed step follow their own rules. The expectations read the static Time state left by
 * the frames stepped so far, so the order of steps matters. A refused value must leave that state
 * alone and log one warning.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::test;

namespace {

class FixedCounter : public Behaviour {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class TimeTest : public EngineTest {};

TEST_F(TimeTest, ScaledAndUnscaledClocksAdvanceByTheirOwnRules) {
    StepFrames(3, 0.1f);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::time(), 0.3f, 1e-5);
    Time::SetTimeScale(0.5f);
    // At scale 0.5 this frame adds 0.05 to time(), giving 0.35, while the unscaled clocks take the
    // full 0.1 and reach 0.4.
    StepFrame(0.1f);
    EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6);
    EXPECT_NEAR(Time::time(), 0.35f, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 0.4f, 1e-5);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.4f, 1e-5);
    LogRecorder log;
    Time::SetTimeScale(-1); // refused
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(log.Count(LogType::Warning, "timeScale"), 1);
}

TEST_F(TimeTest, FixedDeltaTimeChangesTakeEffectAndPersistAcrossSceneLoads) {
    auto* c = GameObject::Create("C")->AddComponent<FixedCounter>();
    StepFrame(0.001f);
    // Drops steps counted at the old interval, so the 0.1 s below yields about 0.1 / 0.01 = 10.
    c->steps = 0;
    Time::SetFixedDeltaTime(0.01f);
    StepSeconds(0.1f);
    EXPECT_NEAR(c->steps, 10, 1);
    SceneManager::RegisterScene("Track", [](Scene) {});
    SceneManager::LoadScene("Track");
    StepFrame();
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    LogRecorder log;
    Time::SetFixedDeltaTime(0); // refused
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    EXPECT_EQ(log.Count(LogType::Warning, "fixedDeltaTime"), 1);
}

} // namespace

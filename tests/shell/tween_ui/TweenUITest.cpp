/*
 * Pins down the timing and callback order of two separate tween engines, TweenUI and TweenUi,
 * whose names differ only in case. A test builds a tween with chained calls, launches it with
 * Start and advances it frame by frame, reading the results through callbacks or the tween's own
 * fields. Both engines rely on a host object in the scene, and the tests show where they differ:
 * easing on the way back, surviving a scene load and reporting a destroyed target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "src/shell/tween/TweenUI.h"
#include "src/shell/tween/TweenUiSecond.h"
#include "src/foundation/NDebug.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class TweenUITest : public engine::test::EngineTest {};

// With no time and no delay the value goes straight to its end, 7, before Start returns. The tween
// still counts as present until the next frame removes it.
TEST_F(TweenUITest, ZeroTimeTweenRunsEverythingInsideStartAndLeavesNextFrame) {
    std::vector<std::string> calls;
    float last = -1;
    TweenUI::Value(0, 0)
        ->From(3)
        ->To(7)
        ->OnUpdate([&](float v) { last = v; })
        ->OnStart([&] { calls.push_back("start"); })
        ->OnUpdate([&] { calls.push_back("update"); })
        ->OnComplete([&] { calls.push_back("complete"); })
        ->OnFinal([&] { calls.push_back("final"); })
        ->Start();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "complete", "final"}));
    EXPECT_EQ(last, 7);
    EXPECT_EQ(TweenUI::count(), 1);
    StepFrame();
    EXPECT_EQ(TweenUI::count(), 0);
}

// Each step applies the fraction reached so far and then advances it. The first frame therefore
// repeats 1.0, the second shows 1 - 0.02 / 0.5 = 0.96, and the end takes 25 frames of time plus
// one to apply it: 26.
TEST_F(TweenUITest, ValueTweenAppliesPreviousFractionEachStepAndEndsExactly) {
    std::vector<float> seen;
    bool done = false;
    TweenUI::Value(0.5f, 0)->From(1)->To(0)->OnUpdate([&](float v) { seen.push_back(v); })->OnComplete([&] {
        done = true;
    })->Start();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 1.0f);  // on start
    StepFrame(0.02f);
    EXPECT_EQ(seen.back(), 1.0f);  // first step applies the fraction reached before it
    int frames = 1;
    while (!done && frames < 100) {
        StepFrame(0.02f);
        ++frames;
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(seen.back(), 0.0f);
    EXPECT_NEAR(seen[2], 1.0f - 0.04f, 1e-5f);  // linear: 0.02 s of 0.5 s per frame
    EXPECT_EQ(frames, 26);
}

// The delay is held as negative running time: -0.3, then -0.1. The next 0.2 s would reach 0.1, but
// the clock is set to 0, so the tween begins at its first value.
TEST_F(TweenUITest, StartDelayDropsTheOvershoot) {
    auto tween = TweenUI::Value(1.0f, 0.3f)->Start();
    EXPECT_LT(tween->runningTime, 0);
    StepFrame(0.2f);
    EXPECT_NEAR(tween->runningTime, -0.1f, 1e-6f);
    StepFrame(0.2f);
    EXPECT_EQ(tween->runningTime, 0.0f);
    EXPECT_EQ(tween->percentage, 0.0f);
}

TEST_F(TweenUITest, RealTimeIsClampedToATenthOfASecond) {
    auto real = TweenUI::Value(1.0f, 0)->RealTime()->Start();
    auto scaled = TweenUI::Value(1.0f, 0)->Start();
    StepFrame(0.25f);  // first step applies; the advance follows it
    EXPECT_NEAR(real->runningTime, 0.1f, 1e-6f);
    EXPECT_NEAR(scaled->runningTime, 0.25f, 1e-6f);
}

// Sharing one axis is enough to stop the whole older tween, so yz loses its z movement as well.
// The check happens in Start, before any frame.
TEST_F(TweenUITest, MovesOnDifferentAxesCoexistAndASharedAxisStopsTheOlder) {
    GameObject* go = GameObject::Create("box");
    auto yz = TweenUI::Move(go, 1, 0)->ToY(5)->ToZ(2)->Start();
    auto x = TweenUI::Move(go, 1, 0)->ToX(3)->Start();
    EXPECT_FALSE(yz->stop);
    auto y = TweenUI::Move(go, 1, 0)->ToY(1)->Start();
    EXPECT_TRUE(yz->stop);
    EXPECT_FALSE(x->stop);
    EXPECT_FALSE(y->stop);
}

TEST_F(TweenUITest, MoveWithOnlyAStartAxisKeepsTheOtherAxesLive) {
    GameObject* go = GameObject::Create("box");
    go->transform()->SetLocalPosition({0, 4, 9});
    TweenUI::Move(go, 1, 0)->FromX(10)->Start();
    // Changes y and z after Start and writes x back as it is; a tween that had captured all three
    // axes would undo this.
    go->transform()->SetLocalPosition({go->transform()->localPosition().x, 6, 7});
    StepFrames(3);
    Vector3 p = go->transform()->localPosition();
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(p.z, 7);
}

// From 350 to 10 the short way is +20, through 360; without the fix it is 10 - 350 = -340. Both
// end at the same reading of 10.
TEST_F(TweenUITest, RotationTakesTheShortWayUnlessFixingIsDisabled) {
    struct Case {
        bool disable;
        float travelled;
    };
    for (Case c : {Case{false, 20}, Case{true, -340}}) {
        GameObject* go = GameObject::Create("dial");
        go->transform()->SetLocalEulerAngles({0, 0, 350});
        auto rot = TweenUI::Rotate(go, 1, 0)->ToZ(10);
        if (c.disable) rot->DisableAngleFixing();
        rot->Start();
        EXPECT_NEAR(rot->end.z - rot->start.z, c.travelled, 1e-4f);
        bool done = false;
        // Added after Start, so callbacks must still be accepted on a running tween.
        rot->OnComplete([&] { done = true; });
        for (int i = 0; i < 200 && !done; ++i) StepFrame(0.02f);
        EXPECT_NEAR(go->transform()->localEulerAngles().z, 10, 1e-3f);
    }
}

TEST_F(TweenUITest, StopByTargetAndTag) {
    GameObject* go = GameObject::Create("panel");
    auto tagged = TweenUI::Value(1, 0)->Target(go)->Tags({"popup"})->Start();
    auto plain = TweenUI::Value(1, 0)->Target(go)->Start();
    // A tag narrows the stop to tweens that carry it, so the untagged one on the same target runs
    // on until the next Stop.
    TweenUI::Stop(go, "popup");
    EXPECT_TRUE(tagged->stop);
    EXPECT_FALSE(plain->stop);
    TweenUI::Stop(go, "");
    EXPECT_TRUE(plain->stop);
    EXPECT_FALSE(TweenUI::IsRunning(std::vector<std::string>{}));
}

// Stopping skips OnComplete, so cleanup needed in both cases belongs in OnFinal. A second Stop
// must not run the callbacks again.
TEST_F(TweenUITest, StopRunsFinalThenStopOnce) {
    std::vector<std::string> calls;
    auto t = TweenUI::Value(1, 0)
                 ->OnFinal([&] { calls.push_back("final"); })
                 ->OnStop([&] { calls.push_back("stop"); })
                 ->OnComplete([&] { calls.push_back("complete"); })
                 ->Start();
    t->Stop();
    t->Stop();
    EXPECT_EQ(calls, (std::vector<std::string>{"final", "stop"}));
}

// Runs a 1 s ping-pong easeInQuad value tween in 0.1 s frames; returns the values seen.
template <class Engine>
std::vector<float> PingPongValues(engine::test::HeadlessRuntime& runtime, int& reverses, bool& completed) {
    std::vector<float> values;
    // Without From and To the value runs from 0 to 1. There and back takes 2 s, about 20 frames,
    // so the limit of 40 only matters if the tween never completes.
    auto tween = Engine::Value(1, 0);
    tween->PingPong()
        ->Ease(shell::UiTweenEaseType::easeInQuad)
        ->OnUpdate([&](float v) { values.push_back(v); })
        ->OnReverse([&] { ++reverses; })
        ->OnComplete([&] { completed = true; })
        ->Start();
    for (int i = 0; i < 40 && !completed; ++i) runtime.StepFrame(0.1f);
    return values;
}

TEST_F(TweenUITest, PingPongEasesBackDifferentlyInTheTwoEngines) {
    int reversesA = 0, reversesB = 0;
    bool doneA = false, doneB = false;
    auto a = PingPongValues<TweenUI>(engine, reversesA, doneA);
    auto b = PingPongValues<TweenUi>(engine, reversesB, doneB);
    EXPECT_TRUE(doneA);
    EXPECT_TRUE(doneB);
    EXPECT_EQ(reversesA, 1);
    EXPECT_EQ(reversesB, 1);
    EXPECT_EQ(a.back(), 0.0f);
    EXPECT_EQ(b.back(), 0.0f);
    // Find the value 0.3 s into the way back (elapsed fraction 0.3).
    auto backValue = [](const std::vector<float>& v) {
        // Takes the last sample of exactly 1.0 as the turning point; three frames of 0.1 s later
        // is 0.3 into the way back.
        size_t peak = 0;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == 1.0f) peak = i;
        return v[peak + 3];
    };
    // TweenUI eases the time since the turn, 1 - 0.3^2 = 0.91, so it leaves the peak slowly.
    // TweenUi runs the forward curve in reverse, 0.7^2 = 0.49.
    EXPECT_NEAR(backValue(a), 1.0f - 0.09f, 1e-4f);        // 1 - elapsed^2
    EXPECT_NEAR(backValue(b), 0.7f * 0.7f, 1e-4f);         // (1 - elapsed)^2
}

// Stopping by target in one engine leaves the other's tween on the same object running, since each
// has its own list and host object.
TEST_F(TweenUITest, EnginesShareNothing) {
    GameObject* go = GameObject::Create("button");
    auto first = TweenUI::Value(1, 0)->Target(go)->Start();
    auto second = TweenUi::Value(1, 0)->Target(go)->Start();
    TweenUI::Stop(go);
    EXPECT_TRUE(first->stop);
    EXPECT_FALSE(second->stop);
    EXPECT_NE(GameObject::Find("TweenUI"), nullptr);
    EXPECT_NE(GameObject::Find("Tween"), nullptr);
}

// TweenUi's host belongs to the scene that created it. Once that scene is replaced, nothing
// advances the tween: it is neither completed nor stopped, and its value stays where it was.
TEST_F(TweenUITest, SecondEngineStallsInASceneWithoutItsHost) {
    float value = -1;
    TweenUi::Value(1, 0)->OnUpdate([&](float v) { value = v; })->Start();
    StepFrames(2, 0.1f);
    EXPECT_GT(value, 0);
    engine::SceneManager::RegisterScene("Next", [](engine::Scene) {}, false);
    engine::SceneManager::LoadScene("Next");  // the first scene and its "Tween" host end
    StepFrame();
    ASSERT_EQ(engine::GameObject::Find("Tween"), nullptr);
    float stalled = value;
    StepFrames(5, 0.1f);
    EXPECT_EQ(value, stalled);
}

// Unlike the other engine, TweenUI keeps its host across the load, so the value goes on rising.
TEST_F(TweenUITest, FirstEngineHostSurvivesSceneLoads) {
    float value = -1;
    TweenUI::Value(1, 0)->OnUpdate([&](float v) { value = v; })->Start();
    engine::SceneManager::RegisterScene("Next", [](engine::Scene) {}, false);
    engine::SceneManager::LoadScene("Next");
    StepFrames(3, 0.1f);
    ASSERT_NE(engine::GameObject::Find("TweenUI"), nullptr);
    EXPECT_GT(value, 0.1f);
}

// The target goes before the first frame. The tween must run out its 0.2 s without it and still
// call OnComplete, so waiting code is not left hanging.
TEST_F(TweenUITest, DestroyedTargetIsLoggedAndTheTweenEndsNormally) {
    engine::test::LogRecorder log;
    GameObject* go = GameObject::Create("gone");
    bool done = false;
    TweenUI::Scale(go, 0.2f, 0)->To(Vector3{2, 2, 2})->OnComplete([&] { done = true; })->Start();
    engine::DestroyImmediate(go);
    StepSeconds(0.5f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.Contains("target is null on TweenUIScale"));
}

} // namespace

namespace {

TEST_F(TweenUITest, SecondEngineReportsAMissingTargetOnlyInDebugMode) {
    for (bool debug : {false, true}) {
        engine::test::LogRecorder log;
        NDebug::debugMode = debug;
        GameObject* go = GameObject::Create("gone");
        bool done = false;
        TweenUi::Move(go, 0.2f, 0)->ToX(3)->OnComplete([&] { done = true; })->Start();
        engine::DestroyImmediate(go);
        StepSeconds(0.5f);
        EXPECT_TRUE(done);
        EXPECT_EQ(log.Contains("target is null on TweenMove"), debug);
    }
    // The flag is static and outlasts this test, so it is put back for the ones that follow.
    NDebug::debugMode = false;
}

} // namespace

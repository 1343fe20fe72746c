// The timing model on plain values, driven straight through the manager (no frame loop).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Value animates the member value and the callbacks write to log; both are reached through this,
// so the tweens are killed before the fixture goes away.
class TweenTimingTest : public ::testing::Test {
protected:
    void SetUp() override { tween::KillAll(); }
    void TearDown() override { tween::KillAll(); }

    // value -> end over `duration`, Linear unless changed.
    Tween Value(float end, float duration) {
        return tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // A negative unscaled means "same as dt", which leaves 0 free as a real value. Step(0, 0.5f)
    // plays the part of a time scale of 0 while half a second passes.
    void Step(float dt, float unscaled = -1) { tween::TweenManager::Instance().Update(dt, unscaled < 0 ? dt : unscaled); }

    float value = 0;
    std::vector<std::string> log;
};

TEST_F(TweenTimingTest, NothingHappensInsideTheCreatingCall) {
    value = 5;
    // Creating and configuring a tween just registers it: the value and the log stay untouched
    // until the first update, which runs OnStart ahead of OnUpdate.
    Tween t = Value(10, 1).OnStart([this] { log.push_back("start"); }).OnUpdate([this] { log.push_back("update"); });
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(t.IsActive());
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 6.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update"}));
}

TEST_F(TweenTimingTest, StartValueIsCapturedWhenTheDelayEnds) {
    value = 0;
    Value(10, 1).SetDelay(0.5f);
    Step(0.25f);
    value = 4; // changed while the tween waits
    Step(0.25f); // delay just over: starts with no time left
    EXPECT_FLOAT_EQ(value, 4);
    // Half way from the captured 4 to 10 is 7. A start value captured at creation would have given
    // 5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweenTimingTest, OnStartComesWhenTheDelayEnds) {
    Value(1, 1).SetDelay(0.5f).OnStart([this] { log.push_back("start"); });
    Step(0.25f);
    EXPECT_TRUE(log.empty());
    Step(0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
}

TEST_F(TweenTimingTest, PlainObjectsCanOwnCallbacks) {
    struct Listener {
        int hits = 0;
        void Hit() { ++hits; }
    } listener;
    // Listener has no engine base class. The callback goes through its address, so it has to live
    // until the tween has completed.
    Value(1, 0.5f).OnComplete(&listener, &Listener::Hit);
    Step(0.5f);
    EXPECT_EQ(listener.hits, 1);
}

TEST_F(TweenTimingTest, DefaultEaseIsOutQuad) {
    tween::To<float>([this] { return value; }, [this](float v) { value = v; }, 1, 1);
    Step(0.5f);
    // 1 - (1 - 0.5) squared is 0.75.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTimingTest, CompletesExactlyAtTheEndOnceAndIsKilled) {
    int completes = 0;
    Tween t = Value(1, 1).OnComplete([&] { ++completes; });
    for (int i = 0; i < 59; ++i) Step(1.0f / 60);
    EXPECT_EQ(completes, 0);
    // Sixty floats of 1/60 need not add up to exactly 1, yet this step has to complete the tween
    // and the one before must not.
    Step(1.0f / 60);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_FALSE(t.IsActive());
    Step(1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTimingTest, ZeroDurationCompletesOnTheNextUpdateEvenWithNoTimePassing) {
    int completes = 0;
    Value(3, 0).OnComplete([&] { ++completes; });
    EXPECT_EQ(value, 0);
    // The tween still waits for an update, but that update needs no time of its own.
    Step(0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTimingTest, TweenToItsOwnValueStillRunsItsDuration) {
    value = 2;
    bool done = false;
    // Equal start and end values are no reason to finish early, so a tween can serve as a timer.
    Value(2, 1.5f).OnComplete([&] { done = true; });
    Step(1);
    EXPECT_FALSE(done);
    Step(0.5f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTimingTest, LoopsRestartAndYoyo) {
    struct Case {
        LoopType type;
        // On the border of two Restart loops the value is already that of the next loop, 0, except
        // at the very end, where it stays 1. Yoyo passes through 1 and 0 and, with an odd number
        // of loops, also ends at 1.
        float expected[6]; // after each 0.5 s step of a 1 s tween 0 -> 1 with 3 loops
    };
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        // The cases share value and the manager, so both are reset before the next one.
        tween::KillAll();
        value = 0;
        int completes = 0;
        Value(1, 1).SetLoops(3, c.type).OnComplete([&] { ++completes; });
        for (int i = 0; i < 6; ++i) {
            Step(0.5f);
            EXPECT_NEAR(value, c.expected[i], 1e-5f) << static_cast<int>(c.type) << " step " << i;
            EXPECT_EQ(completes, i == 5 ? 1 : 0);
        }
    }
}

TEST_F(TweenTimingTest, YoyoRunsTheEaseBackwards) {
    Value(1, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    // The way back retraces the curve, so it gives 0.75 squared. Easing the return afresh would
    // give 1 - 0.0625 = 0.9375.
    Step(1.25f); // a quarter into the way back: InQuad at 0.75
    EXPECT_NEAR(value, 0.5625f, 1e-5f);
}

TEST_F(TweenTimingTest, EndlessLoopsNeverComplete) {
    bool done = false;
    Tween t = Value(1, 0.5f).SetLoops(-1).OnComplete([&] { done = true; });
    // 30 s in all, or 60 loops. Steps of 0.3 s don't divide the 0.5 s loop, so borders are crossed
    // in mid-step.
    for (int i = 0; i < 100; ++i) Step(0.3f);
    EXPECT_FALSE(done);
    EXPECT_TRUE(t.IsActive());
    t.Complete(); // no end to jump to
    EXPECT_FALSE(done);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTimingTest, RelativeEndIsAddedToTheStartValue) {
    value = 3;
    // 2 is the distance here and not the end: 3 + 2 = 5.
    Value(2, 1).SetRelative();
    Step(1);
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTimingTest, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0;
    tween::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on the second argument of Update; the one above stays on the
    // first.
    Value(1, 1).SetUpdate(true);
    Step(0, 0.5f); // time scale 0
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTimingTest, AutoKillOffKeepsTheCompletedTween) {
    Tween t = Value(1, 0.5f).SetAutoKill(false);
    Step(1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    // With auto kill off, completing leaves the tween active, so it has to be killed by hand.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTimingTest, PauseHoldsAndPlayContinues) {
    Tween t = Value(1, 1);
    Step(0.25f);
    t.Pause();
    // Time that passes during a pause is dropped and not caught up later: the step after Play
    // moves on from 0.25.
    Step(10);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTimingTest, CompleteJumpsToTheEndWithCallbacksEvenBeforeItStarted) {
    value = 1;
    Tween t = Value(9, 2).SetDelay(1).OnStart([this] { log.push_back("start"); }).OnComplete([this] {
        log.push_back("complete");
    });
    // The remaining delay is skipped, but OnStart still comes before OnComplete. The handle is
    // dead afterwards, so the second Complete adds nothing to the log.
    t.Complete();
    EXPECT_FLOAT_EQ(value, 9);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    EXPECT_FALSE(t.IsActive());
    t.Complete();
    Step(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenTimingTest, KilledTweensNeitherCompleteNorCallBack) {
    Tween a = Value(1, 1).OnComplete([this] { log.push_back("a"); }).OnUpdate([this] { log.push_back("a-update"); });
    Step(0.5f);
    // The first half second has logged an update; clearing it leaves just what happens after the
    // kill.
    log.clear();
    a.Kill();
    a.Kill(); // a dead tween: nothing
    Step(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenTimingTest, EmptyHandlesAreSafe) {
    Tween none;
    none.Kill();
    none.Complete();
    none.Pause();
    // The setters of an empty handle still return something to chain on, so callers need no check
    // in between.
    none.SetEase(Ease::OutBack).SetLoops(2).OnComplete([] {});
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.Duration(), 0);
}

TEST_F(TweenTimingTest, KillByIdAndKillAll) {
    float other = 0;
    Value(1, 1).SetId("popup");
    tween::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetEase(Ease::Linear).SetId(7);
    Tween delayed = tween::DelayedCall(0.5f, [this] { log.push_back("call"); });
    // The id was set from a literal and is looked up with a std::string, so the text has to match
    // and not the address. The result is the number killed.
    EXPECT_EQ(tween::KillById(std::string("popup")), 1);
    EXPECT_EQ(tween::KillById(std::string("none")), 0);
    Step(0.25f);
    EXPECT_EQ(value, 0);
    EXPECT_FLOAT_EQ(other, 0.25f);
    // The tween with id 7 and the delayed call are left.
    EXPECT_EQ(tween::KillAll(), 2);
    Step(1);
    EXPECT_FLOAT_EQ(other, 0.25f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(delayed.IsActive());
}

TEST_F(TweenTimingTest, CallbackMayKillEverythingDuringThePass) {
    float other = 0;
    // KillAll runs while the manager is in the middle of its update pass, with another tween still
    // in the list.
    Value(1, 0.5f).OnComplete([] { tween::KillAll(); });
    Tween later = tween::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 2).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_FALSE(later.IsActive());
    // Whether later was still updated in that pass is left open; what counts is that its value no
    // longer changes.
    const float seen = other;
    Step(0.5f);
    EXPECT_EQ(other, seen);
}

TEST_F(TweenTimingTest, TweensCreatedByACallbackStartInTheNextPass) {
    Tween inner;
    Value(1, 0.5f).OnComplete([&] {
        // No delay and, through false, scaled time: the call is due at once, yet it has to wait
        // for the next pass, so a callback can't prolong the pass it runs in.
        inner = tween::DelayedCall(0, [this] { log.push_back("inner"); }, false);
    });
    Step(0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(inner.IsActive());
    Step(0);
    EXPECT_EQ(log, std::vector<std::string>{"inner"});
}

TEST_F(TweenTimingTest, DelayedCallRunsOnRealTimeAndRepeatsWithEndlessLoops) {
    int once = 0, repeated = 0, scaledCalls = 0;
    tween::DelayedCall(1, [&] { ++once; });
    tween::DelayedCall(0.5f, [&] { ++repeated; }).SetLoops(-1);
    tween::DelayedCall(0.5f, [&] { ++scaledCalls; }, false);
    // Eight steps of 0.25 s make 2 real seconds: the endless call fires at 0.5, 1, 1.5 and 2, the
    // single one at 1, and the scaled one gets no time at all.
    for (int i = 0; i < 8; ++i) Step(0, 0.25f); // time scale 0, 2 real seconds
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 4);
    EXPECT_EQ(scaledCalls, 0);
}

} // namespace
} // namespace engine

// Sequences on plain values, driven straight through the manager.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// The manager is one shared instance, so tweens left by another test would be stepped here too;
// both ends of a test clear it. The callbacks hold references to members and locals, which must
// not be used after the test is over.
class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { tween::KillAll(); }
    void TearDown() override { tween::KillAll(); }

    // The tween keeps a reference to target, which therefore has to outlive it. SetEase replaces
    // the default curve so that expected values are plain fractions of the duration.
    Tween Linear(float& target, float end, float duration) {
        return tween::To<float>([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    void Step(float dt) { tween::TweenManager::Instance().Update(dt, dt); }
    // The text is copied into the callback, since the callback runs long after this call has
    // returned.
    auto Note(std::string text) {
        return [this, text] { log.push_back(text); };
    }

    float a = 0, b = 0;
    std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendPlaysInTurnAndJoinRunsAlongside) {
    float c = 0;
    Sequence s = tween::NewSequence();
    // Join starts c where b starts, at 1 s, and not at the end of b. The length is the later of
    // the two ends: b ends at 2, c at 3.
    s.Append(Linear(a, 1, 1)).Append(Linear(b, 1, 1)).Join(Linear(c, 2, 2));
    EXPECT_FLOAT_EQ(s.Duration(), 3);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    // One step from 0.5 to 1.5 s crosses the border between slots: a gets its end value and the
    // remaining 0.5 s goes to b and c. For c that is a quarter of its 2 s, on the way to 2.
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Step(1.5f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, IntervalsAndCallbacksHaveTheirSlots) {
    Sequence s = tween::NewSequence();
    s.AppendCallback(Note("first"))
        .AppendInterval(1)
        .AppendCallback(Note("after interval"))
        .Append(Linear(a, 1, 1).OnStart(Note("a start")).OnComplete(Note("a complete")))
        .AppendCallback(Note("last"))
        .OnStart(Note("seq start"))
        .OnComplete(Note("seq complete"));
    Step(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"seq start", "first"}));
    // The timeline stands at exactly 1 s. A slot that begins at the current time is already
    // entered, so the callback and the start of the child both run, in the order they were
    // appended.
    Step(0.5f);
    EXPECT_EQ(log.back(), "a start");
    EXPECT_EQ(log[2], "after interval");
    // At 2 s the child ends, and its own OnComplete comes before the callback behind it and before
    // the one of the sequence.
    Step(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"seq start", "first", "after interval", "a start", "a complete", "last",
                                             "seq complete"}));
}

TEST_F(SequenceTest, ChildCapturesItsStartValueWhenTheSequenceReachesIt) {
    Sequence s = tween::NewSequence();
    s.AppendInterval(1).Append(Linear(a, 10, 1));
    Step(0.5f);
    a = 6; // set by someone else before the slot
    Step(0.75f);
    EXPECT_FLOAT_EQ(a, 7); // 6 -> 10, a quarter in
}

TEST_F(SequenceTest, ZeroSecondChildIsAJump) {
    Sequence s = tween::NewSequence();
    // A child of no length adds nothing to the timeline, so the jump of b happens at 1 s, together
    // with the end of a.
    s.Append(Linear(a, 1, 1)).Append(Linear(b, 5, 0));
    Step(0.5f);
    EXPECT_EQ(b, 0);
    Step(0.5f);
    EXPECT_EQ(b, 5);
}

TEST_F(SequenceTest, EaseOverTheWholeSequenceRetimesChildren) {
    Sequence s = tween::NewSequence();
    s.Append(Linear(a, 1, 1)).Append(Linear(b, 1, 1)).SetEase(Ease::InQuad);
    Step(1.0f); // raw half way; InQuad puts the timeline at 0.5 of 2 s
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0);
    // 0.75 squared is 0.5625, and 0.5625 of 2 s is 1.125 s, which is 0.125 s into b.
    Step(0.5f); // raw 0.75 -> timeline 1.125
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_NEAR(b, 0.125f, 1e-5f);
}

TEST_F(SequenceTest, JoinAfterAnIntervalOrCallbackStartsWithIt) {
    Sequence s = tween::NewSequence();
    // An interval is a slot that can be joined, so a runs from 0 to 1 s during it. The callback
    // has no length and stands at 1 s; b joins there and ends at 2 s.
    s.AppendInterval(1).Join(Linear(a, 1, 1)).AppendCallback(Note("mark")).Join(Linear(b, 1, 1));
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"mark"});
}

TEST_F(SequenceTest, OvershootingSequenceEaseRunsEachCallbackOnce) {
    int completes = 0;
    Sequence s = tween::NewSequence();
    s.Append(Linear(a, 1, 1).OnComplete([&] { ++completes; })).AppendCallback(Note("end")).SetEase(Ease::OutElastic);
    // Twenty steps make up the 1 s of the sequence. The curve passes 1 well before that and comes
    // back below it, so the end slot is crossed more than once.
    for (int i = 0; i < 20; ++i) Step(0.05f); // the timeline swings back and forth about its end
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(log, std::vector<std::string>{"end"});
    EXPECT_FLOAT_EQ(a, 1);
}

TEST_F(SequenceTest, DefaultSequenceEaseIsLinear) {
    Sequence s = tween::NewSequence();
    s.Append(Linear(a, 1, 2));
    // Linear gives 0.5 here, where the OutQuad default of a single tween would give 0.75.
    Step(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, RestartLoopsRewindChildrenAndRerunCallbacks) {
    int calls = 0, completes = 0, starts = 0;
    Sequence s = tween::NewSequence();
    s.Append(Linear(a, 1, 1).OnStart([&] { ++starts; }))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3)
        .OnComplete([&] { ++completes; });
    // 1.5 s is half way through the second of three loops: a has been rewound and the callback has
    // run at the end of the first.
    Step(1.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(calls, 1);
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(calls, 2);
    // The last loop ends at 3 s and is not rewound, so a stays at 1.
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(starts, 1); // a child starts once
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBack) {
    Sequence s = tween::NewSequence();
    s.Append(Linear(a, 1, 1)).Append(Linear(b, 1, 1)).SetLoops(2, LoopType::Yoyo);
    Step(2.0f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    Step(0.5f); // back through b
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // At 3.5 s the way back has used 1.5 s, which puts the timeline at 0.5. This single step
    // leaves the slot of b, so b has to be set to its start value on the way out.
    Step(1.0f); // b at its start, a half way back
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedSequencePlaysInItsSlot) {
    Sequence inner = tween::NewSequence();
    // Loops count towards the length of a nested sequence: two of 1 s, plus the 1 s of a, make the
    // 3 s expected below.
    inner.Append(Linear(b, 1, 1)).SetLoops(2);
    Sequence outer = tween::NewSequence();
    outer.Append(Linear(a, 1, 1)).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 3);
    Step(1.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f); // second loop of the inner one
    Step(0.5f);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(SequenceTest, KillStopsTheWholeSequenceSilently) {
    Sequence s = tween::NewSequence();
    Tween child = Linear(a, 1, 1).OnComplete(Note("child"));
    s.Append(child).AppendCallback(Note("callback")).OnComplete(Note("seq"));
    Step(0.5f);
    EXPECT_TRUE(child.IsActive());
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    // Long enough to pass the end of the timeline, so a sequence that had survived would have
    // written to the log.
    Step(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, KillAllFromANestedCallbackStopsTheRestOfTheRender) {
    Sequence inner = tween::NewSequence();
    // Both callbacks of inner and the one of outer stand at time 0, so a single update is due to
    // run them all. KillAll comes from the first while both sequences are being rendered.
    inner.AppendCallback([] { tween::KillAll(); }).AppendCallback(Note("after kill"));
    Sequence outer = tween::NewSequence();
    outer.Append(inner).AppendCallback(Note("outer")).OnComplete(Note("outer complete"));
    Step(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, ChildHandlesCannotKillOrCompleteInsideASequence) {
    Sequence s = tween::NewSequence();
    Tween child = Linear(a, 1, 1);
    s.Append(child);
    // After Append the sequence governs the child. Had Kill worked, a would stay at 0; had
    // Complete worked, it would be 1.
    child.Kill();
    child.Complete();
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, RefusesTweensThatStartedOrAreTaken) {
    Tween running = Linear(a, 1, 1);
    Step(0.25f);
    Sequence s = tween::NewSequence();
    s.Append(running); // already started: refused, keeps running on its own
    Tween taken = Linear(b, 1, 1);
    Sequence other = tween::NewSequence();
    other.Append(taken);
    s.Append(taken); // in another sequence: refused
    // Neither refused tween added a slot, so the sequence has no length.
    EXPECT_FLOAT_EQ(s.Duration(), 0);
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, CompleteRunsTheRemainingSlotsAndTheEnd) {
    Sequence s = tween::NewSequence();
    s.Append(Linear(a, 1, 1)).AppendCallback(Note("callback")).Append(Linear(b, 2, 1)).OnComplete(Note("seq"));
    Step(0.5f);
    // Complete walks through the slots that remain instead of just setting end values: the
    // callback at 1 s still runs, and before the OnComplete of the sequence.
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "seq"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, SequenceDelayComesBeforeEverything) {
    Sequence s = tween::NewSequence();
    // The callback stands at time 0 of the timeline, but the timeline doesn't begin until the
    // delay is over.
    s.AppendCallback(Note("callback")).SetDelay(1);
    Step(0.5f);
    EXPECT_TRUE(log.empty());
    Step(0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"callback"});
}

TEST_F(SequenceTest, ChildDelayShiftsItWithinItsSlot) {
    Sequence s = tween::NewSequence();
    // The delay is part of the slot: a waits until 0.5 s and moves until 1.5 s, where b begins, so
    // the whole takes 2.5 s.
    s.Append(Linear(a, 1, 1).SetDelay(0.5f)).Append(Linear(b, 1, 1));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

} // namespace
} // namespace engine

/*
 * Runs coroutines on a live engine, one frame at a time, and checks in which frame each wait lets
 * them go on. Host supplies small routines that write notes stamped with the frame number; a test
 * starts some of them, steps frames, then takes the log and compares it. That makes both the order
 * of resumption and its timing part of the expectation. Later tests cover how routines end: by
 * handle, by deactivating or destroying the object or its parent, or by an exception.
 */
#include <gtest/gtest.h>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::test;
using Strings = std::vector<std::string>;

namespace {

class Host : public Behaviour {
public:
    std::vector<std::string> log;
    // The frame number is added when the note is made, so "end@3" states what ran and when.
    void Note(std::string s) { log.push_back(std::move(s) + "@" + std::to_string(Time::frameCount())); }

    Routine Frames(int n) {
        Note("begin");
        // Each empty yield costs one frame, so a routine begun in frame 1 with n = 2 ends in frame
        // 3.
        for (int i = 0; i < n; ++i) co_yield nullptr;
        Note("end");
    }
    Routine Seconds(float s) {
        co_yield WaitForSeconds(s);
        Note("scaled");
    }
    Routine Realtime(float s) {
        co_yield WaitForSecondsRealtime(s);
        Note("real");
    }
    Routine Until(bool* flag) {
        // The pointer is captured, not the value, so every check reads the flag as the test has it
        // now. The flag must outlive the wait.
        co_yield WaitUntil([flag] { return *flag; });
        Note("until");
    }
    Routine While(bool* flag) {
        co_yield WaitWhile([flag] { return *flag; });
        Note("while");
    }
    Routine EndOfFrame() {
        co_yield WaitForEndOfFrame{};
        Note("eof");
    }
    Routine Fixed() {
        co_yield WaitForFixedUpdate{};
        Note("fixed");
    }
    Routine Operation(std::shared_ptr<AsyncOperation> op) {
        co_yield op;
        Note("op");
    }
    Routine Inner() {
        Note("inner-begin");
        co_yield nullptr;
        Note("inner-end");
    }
    Routine Outer() {
        Note("outer-begin");
        // Yielding a routine runs it as a nested one, and this body goes on when that ends.
        co_yield Inner();
        Note("outer-after");
        co_yield nullptr;
        Note("outer-end");
    }
    Routine Forever() {
        for (;;) {
            co_yield nullptr;
            Note("tick");
        }
    }
    Routine Throws() {
        co_yield nullptr;
        throw std::runtime_error("boom");
    }
    Routine ReusedWait() {
        WaitForSeconds wait(0.1f);
        for (int i = 0; i < 2; ++i) {
            // The same wait object is yielded twice, so its 0.1 s has to count afresh each time.
            co_yield wait;
            Note("tick");
        }
    }
    Routine WaitsForOther(RoutineHandle other) {
        co_yield other;
        Note("other-done");
    }
};

class RoutineTest : public EngineTest {
protected:
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    // Hands over the log and leaves it empty, so each expectation covers just what happened since
    // the last call.
    Strings Log() { return std::exchange(host->log, {}); }
};

TEST_F(RoutineTest, StartsAtOnceAndResumesOncePerFrame) {
    StepFrame(); // frame 1
    RoutineHandle h = host->StartCoroutine(host->Frames(2));
    EXPECT_EQ(Log(), (Strings{"begin@1"}));
    EXPECT_TRUE(h.running());
    // Two empty yields from frame 1 lead to frame 3.
    StepFrames(2);
    EXPECT_EQ(Log(), (Strings{"end@3"}));
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, EveryWaitKindResumesWhenItsConditionHolds) {
    bool until = false, whileFlag = true;
    auto op = std::make_shared<AsyncOperation>();
    Time::SetFixedDeltaTime(0.02f);
    host->StartCoroutine(host->Seconds(0.1f));
    host->StartCoroutine(host->Until(&until));
    host->StartCoroutine(host->While(&whileFlag));
    host->StartCoroutine(host->Operation(op));
    host->StartCoroutine(host->EndOfFrame());
    StepFrame(0.01f); // frame 1: no fixed step yet (0.01 < 0.02)
    EXPECT_EQ(Log(), (Strings{"eof@1"}));
    // Started after the first frame, so the fixed step in frame 2 is the first it can meet.
    host->StartCoroutine(host->Fixed());
    StepFrame(0.01f); // frame 2: first fixed step
    EXPECT_EQ(Log(), (Strings{"fixed@2"}));
    until = true;
    whileFlag = false;
    PostToMainThread([op] { op->Complete(); }); // done in the queue phase, resumed this same frame
    StepFrame(0.01f);
    // All three become ready in the same frame and resume in the order they were started.
    EXPECT_EQ(Log(), (Strings{"until@3", "while@3", "op@3"}));
    // Three frames of 0.01 s have passed, so 0.07 s of the 0.1 s wait remain and this step covers
    // them. The frame it ends in depends on how the time is divided, so only the text before the
    // number is compared.
    StepSeconds(0.1f);
    Strings l = Log();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].substr(0, 7), "scaled@");
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroButRealtimeWaitsDoNot) {
    Time::SetTimeScale(0);
    host->StartCoroutine(host->Seconds(0.05f));
    host->StartCoroutine(host->Realtime(0.05f));
    StepSeconds(0.2f);
    Strings l = Log();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].substr(0, 5), "real@");
    Time::SetTimeScale(1);
    // The scaled wait made no progress while frozen. Its 0.05 s fits into this step now that time
    // runs again.
    StepSeconds(0.1f);
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentInThePassItEnds) {
    StepFrame(); // frame 1
    host->StartCoroutine(host->Outer());
    EXPECT_EQ(Log(), (Strings{"outer-begin@1", "inner-begin@1"}));
    StepFrame();
    // The parent goes on in the frame its child ends, without losing one on the way. Its own empty
    // yield then takes it to frame 3.
    EXPECT_EQ(Log(), (Strings{"inner-end@2", "outer-after@2"}));
    StepFrame();
    EXPECT_EQ(Log(), (Strings{"outer-end@3"}));
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineHandle) {
    RoutineHandle frames = host->StartCoroutine(host->Frames(2));
    host->StartCoroutine(host->WaitsForOther(frames));
    // Drops the "begin" note that Frames wrote as it started.
    Log();
    StepFrames(2);
    EXPECT_EQ(Log(), (Strings{"end@2", "other-done@2"}));
}

TEST_F(RoutineTest, AWaitObjectCanBeReused) {
    host->StartCoroutine(host->ReusedWait());
    // The two waits add up to 0.2 s, so both ticks fit.
    StepSeconds(0.25f);
    EXPECT_EQ(Log().size(), 2u);
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    RoutineHandle a = host->StartCoroutine(host->Forever());
    host->StartCoroutine(host->Forever());
    StepFrame();
    EXPECT_EQ(Log().size(), 2u);
    host->StopCoroutine(a);
    EXPECT_FALSE(a.running());
    StepFrame();
    // One tick instead of two: stopping by handle left the other routine running.
    EXPECT_EQ(Log().size(), 1u);
    host->StopAllCoroutines();
    StepFrame();
    EXPECT_TRUE(Log().empty());
    host->StopCoroutine(a); // finished handle: nothing
    host->StopCoroutine(RoutineHandle());
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsRoutinesButDisablingDoesNot) {
    RoutineHandle h = host->StartCoroutine(host->Forever());
    host->SetEnabled(false);
    StepFrame();
    EXPECT_EQ(Log().size(), 1u);
    EXPECT_TRUE(h.running());
    host->SetEnabled(true);
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(h.running());
    host->gameObject()->SetActive(true);
    StepFrames(2);
    EXPECT_TRUE(Log().empty()); // not resumed on reactivation
}

TEST_F(RoutineTest, ParentDeactivationAndDestructionEndRoutines) {
    auto* parent = GameObject::Create("Parent");
    // From here the host is switched off through its parent, without a SetActive call of its own.
    host->transform()->SetParent(parent->transform());
    RoutineHandle h = host->StartCoroutine(host->Forever());
    parent->SetActive(false);
    EXPECT_FALSE(h.running());
    parent->SetActive(true);
    // A new routine is needed, because the first one ended with the deactivation and does not come
    // back.
    h = host->StartCoroutine(host->Forever());
    Destroy(parent);
    StepFrame();
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndGivesAnEmptyHandle) {
    LogRecorder log;
    host->gameObject()->SetActive(false);
    RoutineHandle h = host->StartCoroutine(host->Frames(1));
    EXPECT_FALSE(h.running());
    EXPECT_EQ(log.Count(LogType::Warning, "inactive"), 1);
    // The empty log shows that not even the part before the first yield ran.
    EXPECT_TRUE(Log().empty());
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    LogRecorder log;
    RoutineHandle h = host->StartCoroutine(host->Throws());
    // The throw lies behind a yield, so it happens while the engine resumes the routine and not
    // inside StartCoroutine. It must be caught there: the frame completes and the test goes on.
    StepFrame();
    EXPECT_FALSE(h.running());
    EXPECT_EQ(log.Count(LogType::Exception, "boom"), 1);
}

class SelfDeactivator : public Behaviour {
public:
    int after = 0;
    Routine Run() {
        co_yield nullptr;
        gameObject()->SetActive(false); // ends this very routine while it runs
        // Still runs, since a coroutine can be left only where it suspends. The yield below is
        // that place, so the second increment is not reached and after stays at 1.
        ++after;
        co_yield nullptr;
        ++after;
    }
};

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    auto* c = GameObject::Create("Self")->AddComponent<SelfDeactivator>();
    RoutineHandle h = c->StartCoroutine(c->Run());
    // The first frame resumes the routine; the other two would expose a wrong second resume.
    StepFrames(3);
    EXPECT_EQ(c->after, 1);
    EXPECT_FALSE(h.running());
}

} // namespace

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "src/framework/core/CoroutineManager.h"

namespace {

using namespace Game::Shapes::Engine::Common;

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WallClock::SetTimeSource([this] { return now; });
    }
    void TearDown() override { engine::WallClock::SetTimeSource(nullptr); }

    // Runs one tick and returns what the routines logged in it.
    std::string Tick() {
        log.clear();
        manager.Update(1.0f / 60.0f);
        std::string joined;
        for (const auto& s : log) joined += (joined.empty() ? "" : " ") + s;
        return joined;
    }

    // Logs "<name><step>" at each step, `steps` steps in all.
    Enumerator Steps(std::string name, int steps) {
        for (int i = 1; i <= steps; ++i) {
            log.push_back(name + std::to_string(i));
            if (i < steps) co_yield nullptr;
        }
    }
    Enumerator Parent(RoutinePtr child) {
        log.push_back("P1");
        co_yield child;
        log.push_back("P2");
    }

    double now = 1000.0;
    std::vector<std::string> log;
    CoroutineManager manager;
};

TEST_F(SchedulerTest, StepsOncePerTickAndNestedRoutinesResumeParentInSameTick) {
    manager.Start(Steps("A", 3));
    manager.Start(Parent(Steps("C", 1)));  // nested finishes at its first step
    manager.Start(Parent(Steps("D", 2)));
    // The tick table: one line per tick.
    const std::vector<std::string> expected = {
        "A1 P1 P1",
        "A2 C1 P2 D1",
        "A3 D2 P2",
        "",
    };
    for (const auto& line : expected) EXPECT_EQ(Tick(), line);
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(SchedulerTest, RoutineStartedMidTickRunsInSameTickUnlessStarterWasLast) {
    auto starter = [this](std::string name, std::string child) -> Enumerator {
        log.push_back(name);
        manager.Start(Steps(child, 1));
        co_yield nullptr;
    };
    manager.Start(starter("S", "X"));
    manager.Start(Steps("B", 2));
    // S is not last: X (appended after B) runs in this tick.
    EXPECT_EQ(Tick(), "S B1 X1");
    EXPECT_EQ(Tick(), "B2");

    CoroutineManager::NodeHandle last = manager.Start(starter("L", "Y"));
    EXPECT_TRUE(last.valid());
    // L is the last entry when reached: Y waits for the next tick.
    EXPECT_EQ(Tick(), "L");
    EXPECT_EQ(Tick(), "Y1");
}

TEST_F(SchedulerTest, StoppingAnotherRoutineMidTickKeepsTheWalkValid) {
    RoutinePtr victim = Steps("V", 5);
    auto killer = [this, victim]() -> Enumerator {
        log.push_back("K");
        EXPECT_TRUE(manager.Stop(victim));
        // The freed node is reused at once by a new routine at the end of the list.
        manager.Start(Steps("N", 1));
        co_yield nullptr;
    };
    manager.Start(killer());
    manager.Start(victim);
    manager.Start(Steps("Z", 2));
    EXPECT_EQ(Tick(), "K Z1 N1");
    EXPECT_EQ(Tick(), "Z2");
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(manager.NodesMade(), 3); // the victim's node served the new routine
}

TEST_F(SchedulerTest, RoutineStoppingItselfAndStaleHandles) {
    CoroutineManager::NodeHandle self;
    auto suicidal = [&]() -> Enumerator {
        log.push_back("S");
        EXPECT_TRUE(manager.Stop(self));
        co_yield nullptr;
        log.push_back("never");
    };
    self = manager.Start(suicidal());
    manager.Start(Steps("B", 1));
    EXPECT_EQ(Tick(), "S B1");
    EXPECT_EQ(Tick(), "");
    EXPECT_FALSE(self.valid());
    EXPECT_FALSE(manager.Stop(self));
}

TEST_F(SchedulerTest, NestedRoutineIsNotStoppable) {
    RoutinePtr child = Steps("C", 3);
    manager.Start(Parent(child));
    Tick();
    Tick();
    EXPECT_FALSE(manager.Stop(child));
    EXPECT_EQ(Tick(), "C2");
}

TEST_F(SchedulerTest, AsyncActionRunsInSecondTick) {
    int runs = 0;
    manager.StartAction([&] { ++runs; });
    Tick();
    EXPECT_EQ(runs, 0);
    Tick();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(SchedulerTest, WaitForSecondsMeasuresWallClock) {
    RoutinePtr zero = CoroutineManager::WaitForSeconds(0);
    EXPECT_TRUE(zero->MoveNext());   // never finishes at its first step
    EXPECT_FALSE(zero->MoveNext());

    int runs = 0;
    manager.StartAction(1.0f, [&] { ++runs; });
    Tick();            // yields the wait
    Tick();            // the wait records the time
    now += 0.999;
    Tick();
    EXPECT_EQ(runs, 0);
    now += 0.001;
    Tick();            // at least one second since that step
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(SchedulerTest, QueueRunsEntriesInOrderAndReturnsToPool) {
    int done = 0, events = 0;
    CoroutineQueue& queue = manager.StartQueue();
    queue.Add(Steps("A", 2)).Add(Steps("B", 1)).OnDone([&] { ++done; });
    queue.DoneEvent().Add([&](CoroutineQueue*) { ++events; });
    // The runner yields each entry; an entry's first step comes in the tick after.
    EXPECT_EQ(Tick(), "");
    EXPECT_EQ(Tick(), "A1");
    EXPECT_EQ(Tick(), "A2");
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tick(), "B1");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(manager.SpareQueueCount(), 1);
    EXPECT_EQ(queue.Manager(), nullptr);
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(manager.FreeQueue(queue)); // already spare

    // Steady state: the same queue and nodes again.
    const int nodes = manager.NodesMade();
    CoroutineQueue& again = manager.StartQueue();
    EXPECT_EQ(&again, &queue);
    again.Add(Steps("C", 1));
    EXPECT_EQ(Tick(), "");
    EXPECT_EQ(Tick(), "C1");
    EXPECT_EQ(manager.NodesMade(), nodes);
    EXPECT_EQ(manager.QueuesMade(), 1);
}

TEST_F(SchedulerTest, EmptyQueueFinishesInFirstTick) {
    int done = 0;
    manager.StartQueue().OnDone([&] { ++done; });
    Tick();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(manager.SpareQueueCount(), 1);
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(SchedulerTest, RoutineAddedAfterRunnerPassedLastEntryIsNotRun) {
    CoroutineQueue& queue = manager.StartQueue();
    queue.Add(Steps("A", 2));
    Tick();
    EXPECT_EQ(Tick(), "A1"); // the runner is on its last entry
    queue.Add(Steps("late", 1));
    EXPECT_EQ(Tick(), "A2");
    EXPECT_EQ(Tick(), "");
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(SchedulerTest, AsyncQueueRunsAddedRoutinesAndRefusesWhileRunning) {
    AsyncQueue queue(&manager);
    int complete = 0;
    queue.Add(Steps("A", 1));
    EXPECT_TRUE(queue.Start([&] { ++complete; }));
    EXPECT_FALSE(queue.Start()); // not yet stepped: still one runner only
    EXPECT_EQ(Tick(), "");
    EXPECT_TRUE(queue.IsRun());
    queue.Add(Steps("B", 1));    // the count is read at each step, so it runs too
    EXPECT_FALSE(queue.Start());
    EXPECT_EQ(Tick(), "A1");
    EXPECT_EQ(Tick(), "B1");
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(queue.IsRun());
    Tick(); // one more tick, then the runner ends
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_FALSE(AsyncQueue(nullptr).Start());
}

TEST_F(SchedulerTest, ErrorInsideStepReachesCallerOfUpdate) {
    auto failing = []() -> Enumerator {
        co_yield nullptr;
        throw std::runtime_error("boom");
    };
    manager.Start(failing());
    Tick();
    EXPECT_THROW(manager.Update(0), std::runtime_error);
    EXPECT_NO_THROW(manager.Update(0)); // finished (its frame ran to the end), no longer stepped
}

TEST_F(SchedulerTest, PoolsRefuseNodesStillInAList) {
    manager.Start(Steps("A", 2));
    auto* fresh = manager.AllocateNode();
    EXPECT_TRUE(manager.FreeNode(fresh));
    EXPECT_EQ(manager.SpareNodeCount(), 1);
    manager.StopAll();
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(manager.SpareNodeCount(), 2);
}

} // namespace

/*
 * Checks that state looked up by type, and events declared as globals, belong to the runtime in
 * force when they are used. Inner blocks end one HeadlessRuntime before the next is declared, and
 * what was stored or subscribed under the first must be absent under the second, although the
 * event objects are the same globals throughout. Find only looks, while Get makes the state, so a
 * test that expects nothing calls Find before Get.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ModuleState.h"
#include "engine/core/PerRuntimeEvent.h"
#include "engine/core/Runtime.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

struct Registry {
    std::vector<std::string> names;
};

// A system whose destructor reads the state while the runtime takes its systems down.
struct LateReader final : System {
    explicit LateReader(bool& sawDetached) : sawDetached_(sawDetached) {}
    // The answer goes through a reference because the object is gone by the time the test can
    // look. The bool must therefore outlive the runtime that owns this system.
    ~LateReader() override { sawDetached_ = ModuleState<Registry>::Find() == nullptr; }
    bool& sawDetached_;
};

TEST(ModuleStateTest, EachRuntimeStartsWithItsOwnState) {
    {
        test::HeadlessRuntime first;
        EXPECT_EQ(ModuleState<Registry>::Find(), nullptr); // made on first use only
        ModuleState<Registry>::Get().names.push_back("kept for this runtime");
        ASSERT_NE(ModuleState<Registry>::Find(), nullptr);
        EXPECT_EQ(ModuleState<Registry>::Get().names.size(), 1u);
        first.StepFrames(2);
        EXPECT_EQ(ModuleState<Registry>::Get().names.size(), 1u); // frames and scene loads keep it
    }
    test::HeadlessRuntime second;
    EXPECT_EQ(ModuleState<Registry>::Find(), nullptr);
    EXPECT_TRUE(ModuleState<Registry>::Get().names.empty());
}

// A static event of a game (subscribed by its objects) as each runtime sees it.
engine::PerRuntimeEvent<struct LoadedTag, int> loaded;
// The tag is declared in place and needs no definition. It makes this event a different type from
// loaded, though both carry an int.
engine::PerRuntimeEvent<struct LeftTag, int> left;

TEST(ModuleStateTest, PerRuntimeEventsStartWithoutSubscribers) {
    std::vector<std::string> heard;
    {
        test::HeadlessRuntime first;
        loaded.Add([&](int n) { heard.push_back("loaded " + std::to_string(n)); });
        left.Add([&](int n) { heard.push_back("left " + std::to_string(n)); });
        EXPECT_EQ(loaded.count(), 1);
        loaded.Raise(1);
        left(2);
    }
    test::HeadlessRuntime second;
    EXPECT_TRUE(loaded.empty()) << "the first runtime's subscriber is gone";
    loaded.Raise(3);
    const EventToken token = left.Add([&](int n) { heard.push_back("again " + std::to_string(n)); });
    left.Raise(4);
    EXPECT_TRUE(left.Remove(token));
    left.Raise(5);
    // The raise of 3 found no subscriber and the raise of 5 came after the removal, so neither
    // left an entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded 1", "left 2", "again 4"}));
}

TEST(ModuleStateTest, RestartIsANewSlate) {
    test::HeadlessRuntime engine;
    ModuleState<Registry>::Get().names.push_back("a");
    engine.Restart();
    EXPECT_TRUE(ModuleState<Registry>::Get().names.empty());
}

TEST(ModuleStateTest, WithoutARuntimeAStandInIsUsedAndNothingIsKept) {
    // A runtime left over from another test would make the checks below meaningless, so this stops
    // the test at once.
    ASSERT_EQ(Runtime::current(), nullptr);
    EXPECT_EQ(ModuleState<Registry>::Find(), nullptr);
    ModuleState<Registry>::Get().names.push_back("stand-in");
    test::HeadlessRuntime engine;
    EXPECT_TRUE(ModuleState<Registry>::Get().names.empty());
}

TEST(ModuleStateTest, SystemsTornDownLastFindNoState) {
    // Declared outside the block, since the write happens while the runtime is destroyed at the
    // closing brace.
    bool sawDetached = false;
    {
        test::HeadlessRuntime engine;
        engine.runtime().AddSystem(std::make_unique<LateReader>(sawDetached));
        ModuleState<Registry>::Get().names.push_back("x");
    }
    EXPECT_TRUE(sawDetached);
}

} // namespace
} // namespace engine

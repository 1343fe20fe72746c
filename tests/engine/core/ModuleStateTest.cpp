#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ModuleState.h"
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

TEST(ModuleStateTest, RestartIsANewSlate) {
    test::HeadlessRuntime engine;
    ModuleState<Registry>::Get().names.push_back("a");
    engine.Restart();
    EXPECT_TRUE(ModuleState<Registry>::Get().names.empty());
}

TEST(ModuleStateTest, WithoutARuntimeAStandInIsUsedAndNothingIsKept) {
    ASSERT_EQ(Runtime::current(), nullptr);
    EXPECT_EQ(ModuleState<Registry>::Find(), nullptr);
    ModuleState<Registry>::Get().names.push_back("stand-in");
    test::HeadlessRuntime engine;
    EXPECT_TRUE(ModuleState<Registry>::Get().names.empty());
}

TEST(ModuleStateTest, SystemsTornDownLastFindNoState) {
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

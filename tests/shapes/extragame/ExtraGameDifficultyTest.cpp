/*
 * Checks the endless game's difficulty arithmetic: which table steps apply at which spawn, how
 * their deltas add to the start values, and how raw values are bounded before use. A table is
 * filled by hand and prepared, then Evolve receives spawn counts one after another, each time with
 * the difficulty the previous call returned. Nothing here builds a scene or steps frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src/shapes/extragame/ExtraGameDifficulty.h"

namespace {

using namespace Game::Shapes::ExtraGame;
using Game::Shapes::Settings::ExtraGameEvolution;
using Game::Shapes::Settings::ExtraGameStep;

// The argument order is speed, forms, colours, period, holes, while an ExtraGameDifficulty in
// braces starts with the period: period, speed, forms, colours, holes.
ExtraGameStep Step(int id, float speed, int forms, int colors, float period, int holes) {
    ExtraGameStep s;
    s.mId = id;
    s.mSpeedDelta = speed;
    s.mFormCountDelta = forms;
    s.mColorCountDelta = colors;
    s.mSpawnPeriodDelta = period;
    s.mHoleCountDelta = holes;
    return s;
}

// The list is filled directly, so the sort and the after-load hook are called by hand, in that
// order, before Evolve reads the table.
ExtraGameEvolution Evolution(std::vector<ExtraGameStep> steps) {
    ExtraGameEvolution evolution;
    evolution._items = std::move(steps);
    evolution.Sort();
    evolution.OnAfterDeserialize();
    return evolution;
}

// Plays spawn counts 1..n through the table.
ExtraGameDifficulty PlaySpawns(const ExtraGameEvolution* evolution, int spawns, int* holesAdded = nullptr) {
    ExtraGameDifficulty d = ExtraGameDifficulty::Start(evolution);
    for (int n = 1; n <= spawns; ++n) {
        const EvolutionResult r = Evolve(d, evolution, n);
        // Adds to the caller's value instead of setting it, so the counter must start at zero.
        if (holesAdded) *holesAdded += r.holesAdded;
        d = r.difficulty;
    }
    return d;
}

TEST(ExtraGameDifficulty, WithoutATableTheStartValuesStayForEver) {
    const ExtraGameDifficulty start = ExtraGameDifficulty::Start(nullptr);
    EXPECT_EQ(start, (ExtraGameDifficulty{2, 3, 2, 2, 2}));
    EXPECT_EQ(PlaySpawns(nullptr, 500), start);
}

TEST(ExtraGameDifficulty, StartValuesComeFromTheTable) {
    ExtraGameEvolution evolution;
    evolution.mStartSpawnPeriod = 1.5f;
    evolution.mStartSpeed = 2;
    evolution.mStartFormCount = 1;
    evolution.mStartColorCount = 3;
    evolution.mStartHolesCount = 4;
    // Neither Sort nor OnAfterDeserialize has run on this table and it has no steps, so Start has
    // to work from the start fields alone.
    EXPECT_EQ(ExtraGameDifficulty::Start(&evolution), (ExtraGameDifficulty{1.5f, 2, 1, 3, 4}));
}

struct StepCase {
    const char* name;
    std::vector<ExtraGameStep> steps;
    int spawns;
    ExtraGameDifficulty expected;
    // The sum over all the spawns played, not the result of the last one.
    int holesAdded;
};

class EvolutionTableTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(EvolutionTableTest, GivesTheDifficultyAfterTheSpawns) {
    const StepCase& c = GetParam();
    const ExtraGameEvolution evolution = Evolution(c.steps);
    int holes = 0;
    EXPECT_EQ(PlaySpawns(&evolution, c.spawns, &holes), c.expected);
    EXPECT_EQ(holes, c.holesAdded);
}

// GoogleTest finds this overload through the type's namespace and prints the case name when a test
// fails.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// In StepsAddUp the period goes 2 - 0.25 - 0.25 - 0.5 = 1, the speed 3 + 0.5 + 0.5 + 1 = 5, and
// forms, colours and holes each gain two, from 2 to 4. These fractions are exact in binary, so
// comparing with EXPECT_EQ works.
INSTANTIATE_TEST_SUITE_P(
    Steps, EvolutionTableTest,
    ::testing::Values(
        StepCase{"FirstSpawnAppliesStepOne", {Step(1, 1, 1, 1, -0.5f, 1)}, 1, {1.5f, 4, 3, 3, 3}, 1},
        StepCase{"StepBeforeItsSpawnDoesNothing", {Step(5, 1, 1, 1, -0.5f, 1)}, 4, {2, 3, 2, 2, 2}, 0},
        StepCase{"StepAppliesOncePerGame", {Step(5, 1, 0, 0, 0, 0)}, 100, {2, 4, 2, 2, 2}, 0},
        StepCase{"ZeroAndNegativeIdsNeverApply", {Step(0, 1, 1, 1, 1, 1), Step(-3, 1, 1, 1, 1, 1)}, 50,
                 {2, 3, 2, 2, 2}, 0},
        StepCase{"HoleDeltaZeroOrNegativeLeavesHoles", {Step(1, 0, 0, 0, 0, 0), Step(2, 0, 0, 0, 0, -1)}, 2,
                 {2, 3, 2, 2, 2}, 0},
        StepCase{"HoleDeltaTwoAddsTwo", {Step(3, 0, 0, 0, 0, 2)}, 3, {2, 3, 2, 2, 4}, 2},
        StepCase{"StepsAddUp",
                 {Step(10, 0.5f, 1, 0, -0.25f, 1), Step(20, 0.5f, 0, 1, -0.25f, 0), Step(30, 1, 1, 1, -0.5f, 1)}, 30,
                 {1, 5, 4, 4, 4}, 2}),
    [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

TEST(ExtraGameDifficulty, FormCountChangeIsReported) {
    const ExtraGameEvolution evolution = Evolution({Step(1, 1, 0, 0, 0, 0), Step(2, 0, 1, 0, 0, 0)});
    const ExtraGameDifficulty start = ExtraGameDifficulty::Start(&evolution);
    const EvolutionResult first = Evolve(start, &evolution, 1);
    EXPECT_TRUE(first.applied);
    EXPECT_FALSE(first.formCountChanged);
    const EvolutionResult second = Evolve(first.difficulty, &evolution, 2);
    EXPECT_TRUE(second.formCountChanged);
    // No step has id 3, so this spawn leaves the difficulty alone and says so.
    EXPECT_FALSE(Evolve(second.difficulty, &evolution, 3).applied);
}

TEST(ExtraGameDifficulty, UsableValuesStayInsideTheLists) {
    EXPECT_EQ(UsableCount(0, 4), 1);
    EXPECT_EQ(UsableCount(3, 4), 3);
    EXPECT_EQ(UsableCount(9, 4), 4);
    // An empty list still gives 1, so the result alone doesn't prove that there is an element to
    // pick.
    EXPECT_EQ(UsableCount(2, 0), 1);
    EXPECT_FLOAT_EQ(UsableSpawnPeriod(-1), kMinSpawnPeriod);
    EXPECT_FLOAT_EQ(UsableSpawnPeriod(0.75f), 0.75f);
}

} // namespace

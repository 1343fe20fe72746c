/*
 * Exercises the statistics store and the rating logic built on it, comparing counters in memory
 * with the exact text of the saved file. A test can plant a file through the fixture, call Load,
 * and then check both the counters and the untouched text. The rating tests prepare counters and
 * flags on a StatisticManager and pass its address to RatingManager and RecordRatingStage, so both
 * work on the same counters. Store request tests install device fakes first, then look at which
 * links were opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/device/DevicePlatform.h"
#include "src/shapes/statistics/RatingManager.h"
#include "src/shapes/statistics/StatisticManager.h"
#include "tests/support/EngineTest.h"

namespace {

using Game::Shapes::RatingManager;
using Game::Shapes::RecordRatingStage;
using Game::Shapes::Statistics::StatisticKey;
using Game::Shapes::Statistics::StatisticManager;

// Several tests expect no file when they begin, so nothing from an earlier test may remain at
// FilePath().
class StatisticsTest : public engine::test::EngineTest {
protected:
    std::filesystem::path FilePath() const { return StatisticManager::FilePath(); }
    // Goes around StatisticManager, which lets a test plant damaged text that Save would not
    // write.
    void WriteFile(const std::string& text) { engine::File::WriteAllText(FilePath(), text); }
    std::string ReadFile() const { return engine::File::ReadAllText(FilePath()); }
    // Every counter as id -> value, in list order.
    static std::vector<std::pair<std::string, int>> Counters(const StatisticManager& stats) {
        // The result is a vector, not a map, so comparing two of them checks the order of the
        // counters as well as their values.
        std::vector<std::pair<std::string, int>> out;
        for (const auto& item : stats) out.emplace_back(item->Id(), item->Value());
        return out;
    }
};

// With no file, Load returns false and a counter that was never set reads as 0. One increment then
// gives the smallest useful file: a line with the count, then id, tab and value.
TEST_F(StatisticsTest, FirstVisitWithoutFileSavesOneStartCounter) {
    StatisticManager stats;
    EXPECT_FALSE(stats.Load());
    EXPECT_EQ(stats.GetValue(StatisticKey::Start), 0);
    stats.IncValue(StatisticKey::Start);
    ASSERT_TRUE(stats.Save());
    EXPECT_EQ(ReadFile(), "1\nStart\t1\n");
}

// The counters are set in the order Start, IsPlayedGame, ExtraGameBestScore but must be written by
// name, so the text does not depend on the order of calls.
TEST_F(StatisticsTest, SavedFileIsSortedByNameAndReadsBack) {
    StatisticManager stats;
    stats.SetValue(StatisticKey::Start, 1);
    stats.SetValue(StatisticKey::IsPlayedGame, 1);
    stats.SetValue(StatisticKey::ExtraGameBestScore, 300);
    ASSERT_TRUE(stats.Save());
    EXPECT_EQ(ReadFile(), "3\nExtraGameBestScore\t300\nIsPlayedGame\t1\nStart\t1\n");

    // A second manager has no values of its own, so what it returns can only come from the file.
    // Rate was never saved and reads as 0.
    StatisticManager again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetValue(StatisticKey::ExtraGameBestScore), 300);
    EXPECT_EQ(again.GetValue(StatisticKey::Start), 1);
    EXPECT_EQ(again.GetValue(StatisticKey::Rate), 0);
}

struct FileCase {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, int>> counters; // after load, in list order
};

// GoogleTest finds this overload by argument type and uses it to show the parameter; otherwise it
// would fall back to printing the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// StatisticsTest already derives from the test base, so only the parameter interface is mixed in.
class StatisticsFileTest : public StatisticsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(StatisticsFileTest, LoadsWhatTheFileHolds) {
    const FileCase& c = GetParam();
    WriteFile(c.text);
    StatisticManager stats;
    // True even for the empty and garbage rows: the result tells that a file was read, not that
    // its content was well formed.
    EXPECT_TRUE(stats.Load());
    EXPECT_EQ(Counters(stats), c.counters);
    // Loading never rewrites the file, whatever it held.
    EXPECT_EQ(ReadFile(), c.text);
}

// The first line is the count and decides how much is read. With "3" and only two lines, a third
// counter is made with value 0 and the id item00. A repeated Start keeps its first value, 2, while
// the second value, 9, moves to item00. If the first line is no number, nothing is read, so the
// Start line under it is ignored. Row names become part of the test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, StatisticsFileTest,
    ::testing::Values(
        FileCase{"Empty", "", {}},
        FileCase{"Garbage", "\x01\x02 not a count\nStart\t5\n", {}},
        FileCase{"BadNumberReadsZero", "2\nRate\tx\nStart\t7\n", {{"Rate", 0}, {"Start", 7}}},
        FileCase{"OutOfOrderLinesAreSorted", "3\nStart\t4\nAgreement\t1\nColorsLevel\t2\n",
                 {{"Agreement", 1}, {"ColorsLevel", 2}, {"Start", 4}}},
        FileCase{"TruncatedFileGetsAZeroCounterWithAFreshId", "3\nExtraGameBestScore\t100\nStart\t2\n",
                 {{"ExtraGameBestScore", 100}, {"Start", 2}, {"item00", 0}}},
        FileCase{"DuplicateKeyGetsAFreshId", "2\nStart\t2\nStart\t9\n", {{"Start", 2}, {"item00", 9}}},
        FileCase{"LineWithOnlyAnIdReadsZero", "1\nRate\n", {{"Rate", 0}}},
        FileCase{"WindowsLineEnds", "1\r\nStart\t3\r\n", {{"Start", 3}}}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

// A short file is padded with zero counters up to its stated count, so a count of 2000000000 taken
// at its word would create that many objects. The upper bound is loose on purpose of the check: it
// proves a limit exists without fixing its exact value.
TEST_F(StatisticsTest, AHugeCountInADamagedFileDoesNotFillMemory) {
    WriteFile("2000000000\nStart\t1\n");
    StatisticManager stats;
    EXPECT_TRUE(stats.Load());
    EXPECT_EQ(stats.GetValue(StatisticKey::Start), 1);
    EXPECT_LT(stats.Count(), 5000);
}

TEST_F(StatisticsTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    WriteFile("1\nStart\t1\n");
    StatisticManager stats;
    ASSERT_TRUE(stats.Load());
    stats.IncValue(StatisticKey::Start);
    ASSERT_TRUE(stats.Save());
    EXPECT_EQ(ReadFile(), "1\nStart\t2\n");
    // Listing the whole folder, not just the target, is what reveals a leftover temporary file.
    const auto files = engine::Directory::GetFiles(FilePath().parent_path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), StatisticManager::FileName);
}

TEST_F(StatisticsTest, SaveIntoAnUnwritablePlaceFailsAndKeepsTheCounters) {
    // A folder standing where the file should be cannot be replaced by a file.
    engine::Directory::Create(FilePath());
    StatisticManager stats;
    stats.SetValue(StatisticKey::Start, 4);
    // Failure is reported by the return value, and the counter still holds 4 in memory, so a later
    // Save could write it.
    EXPECT_FALSE(stats.Save());
    EXPECT_EQ(stats.GetValue(StatisticKey::Start), 4);
}

// Changes stay in memory until Save is called. Start goes from 0 to 2 with no file appearing, and
// a counter set by key can also be read by its text id.
TEST_F(StatisticsTest, SetAndIncDoNotSave) {
    StatisticManager stats;
    stats.IncValue(StatisticKey::Start);
    stats.IncValue(StatisticKey::Start);
    EXPECT_TRUE(stats.SetValue(StatisticKey::Agreement, 1));
    EXPECT_EQ(stats.GetValue(StatisticKey::Start), 2);
    EXPECT_EQ(stats.GetValue("Agreement"), 1);
    EXPECT_FALSE(engine::File::Exists(FilePath()));
}

// ---- rating stages ----

struct StageCase {
    const char* name;
    // Goes into the Start counter, the number the stage thresholds are compared with.
    int start;
    // Counters set besides Start; a key left out reads as 0, which means that stage is not yet
    // recorded.
    std::map<StatisticKey, int> values;
    bool gamePlayed, showedRate, requested, online;
    bool recorded;
    StatisticKey changed; // meaningful when recorded
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class RatingStageTest : public StatisticsTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(RatingStageTest, RecordsTheNextStage) {
    const StageCase& c = GetParam();
    StatisticManager stats;
    stats.SetValue(StatisticKey::Start, c.start);
    for (const auto& [key, value] : c.values) stats.SetValue(key, value);
    stats.IsMiniGameWasRun = c.gamePlayed;
    stats.IsShowedRate = c.showedRate;
    // The stage logic needs no settings, so the config is null here.
    RatingManager rating(&stats, nullptr);
    rating.SetWasRatingRequested(c.requested);

    // All three stage counters are captured before the call, so the loop below can show that the
    // expected one rose by exactly 1 and the other two did not move.
    const std::map<StatisticKey, int> before{{StatisticKey::ThirdRating, stats.GetValue(StatisticKey::ThirdRating)},
                                             {StatisticKey::EightRating, stats.GetValue(StatisticKey::EightRating)},
                                             {StatisticKey::SixteenRating, stats.GetValue(StatisticKey::SixteenRating)}};
    EXPECT_EQ(RecordRatingStage(&stats, &rating, c.online), c.recorded);
    for (const auto& [key, value] : before)
        EXPECT_EQ(stats.GetValue(key), value + (c.recorded && key == c.changed ? 1 : 0)) << KeyName(key);
    // Setting counters does not save, so a file can only exist here if RecordRatingStage wrote it.
    EXPECT_EQ(engine::File::Exists(FilePath()), c.recorded);
}

using K = StatisticKey;
// The stages open at Start values 3, 8 and 16 and are taken in that order. With Start 7 and the
// third-visit stage done nothing is due; at 8 the next one is. With Start 20 and no stage done,
// the first is still recorded first. Being offline, having played no game, a prompt already shown
// or requested, or a nonzero Rate each blocks recording.
INSTANTIATE_TEST_SUITE_P(
    Stages, RatingStageTest,
    ::testing::Values(
        StageCase{"SecondVisit", 2, {}, true, false, false, true, false, K::Start},
        StageCase{"ThirdVisit", 3, {}, true, false, false, true, true, K::ThirdRating},
        StageCase{"ThirdVisitNoGamePlayed", 3, {}, false, false, false, true, false, K::Start},
        StageCase{"ThirdVisitOffline", 3, {}, true, false, false, false, false, K::Start},
        StageCase{"ThirdVisitPromptShown", 3, {}, true, true, false, true, false, K::Start},
        StageCase{"ThirdVisitPromptAsked", 3, {}, true, false, true, true, false, K::Start},
        StageCase{"AlreadyRated", 20, {{K::Rate, 1}}, true, false, false, true, false, K::Start},
        StageCase{"ThirdStageDoneBeforeEighth", 7, {{K::ThirdRating, 1}}, true, false, false, true, false, K::Start},
        StageCase{"EighthVisit", 8, {{K::ThirdRating, 1}}, true, false, false, true, true, K::EightRating},
        StageCase{"FifteenthVisit", 15, {{K::ThirdRating, 1}, {K::EightRating, 1}}, true, false, false, true, false,
                  K::Start},
        StageCase{"SixteenthVisit", 16, {{K::ThirdRating, 1}, {K::EightRating, 1}}, true, false, false, true, true,
                  K::SixteenRating},
        StageCase{"AllStagesDone", 30, {{K::ThirdRating, 1}, {K::EightRating, 1}, {K::SixteenRating, 1}}, true, false,
                  false, true, false, K::Start},
        StageCase{"LateStarterGetsTheFirstStageFirst", 20, {}, true, false, false, true, true, K::ThirdRating}),
    [](const ::testing::TestParamInfo<StageCase>& param) { return std::string(param.param.name); });

// One call records at most one stage. Start 20 is past all three thresholds, so three calls
// succeed in turn and the fourth finds nothing left. The played flag has to survive each call,
// since recording is refused without it.
TEST_F(StatisticsTest, ALateStarterRecordsAllThreeStagesOnSuccessiveOccasions) {
    StatisticManager stats;
    stats.SetValue(StatisticKey::Start, 20);
    stats.IsMiniGameWasRun = true;
    RatingManager rating(&stats, nullptr);
    EXPECT_TRUE(RecordRatingStage(&stats, &rating, true));
    EXPECT_TRUE(RecordRatingStage(&stats, &rating, true));
    EXPECT_TRUE(RecordRatingStage(&stats, &rating, true));
    EXPECT_FALSE(RecordRatingStage(&stats, &rating, true));
    EXPECT_EQ(stats.GetValue(StatisticKey::ThirdRating), 1);
    EXPECT_EQ(stats.GetValue(StatisticKey::EightRating), 1);
    EXPECT_EQ(stats.GetValue(StatisticKey::SixteenRating), 1);
}

// A null pointer for either manager gives false rather than a crash.
TEST_F(StatisticsTest, WithoutStatisticsOrRatingNothingIsRecorded) {
    StatisticManager stats;
    RatingManager rating(&stats, nullptr);
    EXPECT_FALSE(RecordRatingStage(nullptr, &rating, true));
    EXPECT_FALSE(RecordRatingStage(&stats, nullptr, true));
}

// ---- store requests ----

TEST_F(StatisticsTest, ReviewRequestOnlineCountsSavesAndOpensTheStorePage) {
    auto fakes = engine::DevicePlatform::InstallFakes();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    StatisticManager stats;
    Game::Shapes::Settings::Config config;
    // The config is declared before the manager that receives its address, so it is destroyed
    // after it.
    config.AndroidStoreUrl = "https://store.example/app";
    RatingManager rating(&stats, &config);
    EXPECT_TRUE(rating.RequestReviewSystem());
    EXPECT_EQ(stats.GetValue(StatisticKey::Rate), 1);
    EXPECT_EQ(ReadFile(), "1\nRate\t1\n");
    ASSERT_EQ(fakes.links->opened().size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The language value after "lang=" is left open.
    EXPECT_EQ(fakes.links->opened()[0].rfind("https://store.example/app?lang=", 0), 0u);
}

// The reachability check has to come before any side effect: offline, both request calls return
// false and leave no count, link or file.
TEST_F(StatisticsTest, ReviewRequestOfflineCountsNothing) {
    auto fakes = engine::DevicePlatform::InstallFakes();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    StatisticManager stats;
    RatingManager rating(&stats, nullptr);
    EXPECT_FALSE(rating.RequestReviewSystem());
    EXPECT_FALSE(rating.RequestReview());
    EXPECT_EQ(stats.GetValue(StatisticKey::Rate), 0);
    EXPECT_TRUE(fakes.links->opened().empty());
    EXPECT_FALSE(engine::File::Exists(FilePath()));
}

// With no config to supply a URL, the link is built from the application identifier, and neither
// pointer is needed for that.
TEST_F(StatisticsTest, WithoutSettingsTheStoreLinkNamesTheApp) {
    RatingManager rating(nullptr, nullptr);
    EXPECT_EQ(rating.StoreUrl(), "market://details?id=" + engine::Application::identifier());
}

TEST(TextHash32, IsStableAndTellsVersionsApart) {
    EXPECT_EQ(Game::Shapes::TextHash32("0.1.0"), Game::Shapes::TextHash32("0.1.0"));
    EXPECT_NE(Game::Shapes::TextHash32("0.1.0"), Game::Shapes::TextHash32("0.1.1"));
    // The constant is above the largest 32-bit signed value, so the cast wraps it to a negative
    // number, matching the signed result.
    EXPECT_EQ(Game::Shapes::TextHash32(""), static_cast<std::int32_t>(2166136261u));
}

} // namespace

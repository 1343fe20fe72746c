/*
 * Covers a set of unrelated helpers: reachability, colours as text, Unix time, day counts in words
 * and the device's SDK level. Where a helper reads engine state, the test sets that state first
 * and then looks at the answer.
 */
#include "src/foundation/Misc.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/device/Device.h"
#include "engine/text/Localization.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::test::EngineTest;

TEST_F(EngineTest, InternetAvailableFollowsReachability) {
    const std::pair<engine::NetworkReachability, bool> cases[] = {
        {engine::NetworkReachability::NotReachable, false},
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true},
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true},
    };
    for (const auto& [reachability, available] : cases) {
        engine::Application::SetInternetReachability(reachability);
        EXPECT_EQ(Misc::InternetAvailable(), available) << static_cast<int>(reachability);
    }
}

// Alpha is lost both ways: 77 does not show in the text, and parsing gives full opacity.
TEST(Misc, ColorsAsHexadecimalText) {
    EXPECT_EQ(Misc::ColorToHex(engine::Color32{255, 10, 0, 77}), "FF0A00");
    EXPECT_EQ(Misc::ColorToHex(engine::Color32{0, 0, 0, 0}), "000000");
    EXPECT_EQ(Misc::HexToColor("FF0A00"), (engine::Color{1.0f, 10 / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Misc::HexToColor("ff0a00"), Misc::HexToColor("FF0A00"));
    EXPECT_EQ(Misc::HexToColor("00FF00AA"), (engine::Color{0, 1, 0, 1}));  // digits past six are not read
    // Fewer than six characters fail, and so does a non-digit among the first six; the leading
    // space must not be skipped as white space.
    for (const char* bad : {"", "FF0A0", "GG0000", "FF0A0Z", " F0A00"})
        EXPECT_THROW(Misc::HexToColor(bad), std::invalid_argument) << bad;
}

TEST(Misc, UnixTimeTakesTheReadingAsUtc) {
    EXPECT_EQ(Misc::UnixTime(DateTime::FromParts(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc)), 0);
    // The Local kind is not converted, so the result does not depend on the time zone of the
    // machine.
    EXPECT_EQ(Misc::UnixTime(DateTime::FromParts(2020, 1, 1, 0, 0, 0, DateTimeKind::Local)), 1577836800);
    // A tick is 100 ns, so 15,999,999 ticks are just under 1.6 s. Truncation goes towards zero,
    // which gives -1 and not -2 before the epoch.
    EXPECT_EQ(Misc::UnixTime(DateTime(DateTime::UnixEpochTicks + 15'999'999, DateTimeKind::Utc)), 1);  // truncated
    EXPECT_EQ(Misc::UnixTime(DateTime(DateTime::UnixEpochTicks - 15'999'999, DateTimeKind::Utc)), -1);
}

TEST(Misc, DaysTextPicksTheTermByCount) {
    ASSERT_TRUE(engine::Localization::LoadTableText(
        R"json({"languages": [{"code": "en", "name": "English"}],
            "terms": {"days_1": {"en": "{0} day"}, "days_234": {"en": "{0} days (few)"}, "days_4": {"en": "{0} days {x}"}}})json"));
    // The whole number picks the term, not its last digit: 22 takes days_4, as do 0 and negative
    // counts. A size other than 0 wraps the number alone in a size tag.
    const std::tuple<int, int, std::string> cases[] = {
        {1, 0, "1 day"},
        {3, 0, "3 days (few)"},
        {5, 0, "5 days {x}"},  // stray braces of a translation stay as written
        {0, 0, "0 days {x}"},
        {-2, 0, "-2 days {x}"},
        {22, 0, "22 days {x}"},
        {1, 40, "<size=40>1</size> day"},
    };
    for (const auto& [days, size, text] : cases) EXPECT_EQ(Misc::GetDaysString(days, size), text) << days;
    // Empties the shared term table, which the fallback check below depends on.
    engine::Localization::Clear();
    EXPECT_EQ(Misc::GetDaysString(2, 0), "days_234");  // a missing term falls back to the term itself
}

TEST(Misc, SdkLevelComesFromTheDevice) {
    engine::test::HeadlessRuntime runtime; // whose device stand-ins go with it
    auto fakes = engine::Device::InstallFakes();
    fakes.android->level = 29;
    EXPECT_EQ(Misc::GetSDKInt(), 29);
}

} // namespace

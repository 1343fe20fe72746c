// Sessions, versions and first-run properties across launches on one data folder.
#include <gtest/gtest.h>

#include "src/appstate/UserPreferences.h"
#include "tests/appstate/AppLaunch.h"

using namespace appstate_test;

namespace {

// Names in the order they were reported. Comparing the whole vector therefore checks the order and
// that nothing extra was sent.
std::vector<std::string> AppMetricaEvents(Launch& l) { return l.fakes.appMetrica->events(); }

// Finds the first ReportEvent call with this name that carries parameters, and returns null if
// there is none. The pointer leads into the recorder's own call list, so read it before anything
// else is reported.
const engine::SdkParams* ParamsOf(const engine::RecordingAppMetrica& m, const std::string& event) {
    for (const auto& c : m.calls)
        if (c.call == "ReportEvent" && c.name == event && c.value) return &*c.value;
    return nullptr;
}

TEST(LifecycleTest, FirstLaunch) {
    Install install;
    LaunchOptions o;
    o.utcStart = 1767225600 + 3600 * 10; // 2026-01-01 10:00 UTC, a Thursday
    Launch l(install, o);

    EXPECT_EQ(AppMetricaEvents(l),
              (std::vector<std::string>{"app_install", "cohort", "Start_Version", "launch_first_time", "start_session"}));
    // Amplitude gets a shorter list than AppMetrica: cohort, Start_Version and start_session are
    // absent. The upload queue, checked next, mirrors the AppMetrica list instead.
    EXPECT_EQ(l.fakes.amplitude->events(), (std::vector<std::string>{"app_install", "launch_first_time"}));
    EXPECT_EQ(l.QueuedEvents(), AppMetricaEvents(l));

    const auto* cohort = ParamsOf(*l.fakes.appMetrica, "cohort");
    // A missing event gives a null pointer, so the test has to stop here before the dereference
    // below.
    ASSERT_TRUE(cohort);
    EXPECT_EQ(*cohort, (engine::SdkParams{{"cohort_day", 1}, {"cohort_month", 1}, {"cohort_week", 1}}));
    EXPECT_EQ(*ParamsOf(*l.fakes.appMetrica, "start_session"), (engine::SdkParams{{"session", 1}}));
    EXPECT_EQ(*ParamsOf(*l.fakes.appMetrica, "Start_Version"), (engine::SdkParams{{"version", "1.0"}}));
    const auto* install_ = ParamsOf(*l.fakes.appMetrica, "app_install");
    ASSERT_TRUE(install_);
    EXPECT_EQ((*install_)["Screen.width"], engine::Screen::width());
    EXPECT_EQ((*install_)["deviceModel"], engine::SystemInfo::deviceModel());

    UserPreferences& u = l.user();
    // Once the launch has stored its session both getters answer 1, so the second one must not add
    // another at this point.
    EXPECT_EQ(u.Session(), 1);
    EXPECT_EQ(u.SessionWithIncrement(), 1);
    EXPECT_EQ(u.appAllVersions(), (std::vector<std::string>{"1.0"}));
    EXPECT_EQ(u.lastAppVersion(), "1.0");
    EXPECT_EQ(u.launch_first_time(), o.utcStart);
    EXPECT_TRUE(u.setUserProperties());
    EXPECT_TRUE(u.CanTutorialMetrica());
    EXPECT_FALSE(u.IsOldUser());
    EXPECT_EQ(u.UserOptionalProperty_Keys(), (std::vector<std::string>{"version"}));

    auto props = l.fakes.amplitude->Find("setUserProperties");
    ASSERT_EQ(props.size(), 1u);
    // Sessions is 0 here because the first-run properties go out before the session is counted.
    // The separate setUserProperty call checked below then brings it to 1, so swapping the two
    // steps at startup would break this expectation.
    EXPECT_EQ(*props[0].value, (engine::SdkParams{{"Start_Version", {{"version", "1.0"}}},
                                                  {"Current_Version", {{"version", "1.0"}}},
                                                  {"Country", {{"country", ""}}},
                                                  {"cohort_day", {{"day", 1}}},
                                                  {"cohort_week", {{"week", 1}}},
                                                  {"cohort_month", {{"month", 1}}},
                                                  {"Sessions", {{"count", 0}}}}));
    auto sessions = l.fakes.amplitude->Find("setUserProperty", "Sessions");
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(*sessions[0].value, 1);
    EXPECT_EQ(l.fakes.amplitude->Find("setUserProperty", "Current_Version").size(), 1u);
}

// No time is stepped between the two launches, yet the session goes from 1 to 2: a new launch
// starts a session without the sixty-second rule that applies while the app is running. The
// install, cohort and version events must not repeat on the same data folder.
TEST(LifecycleTest, SecondLaunchOfTheSameVersionOnlyStartsASession) {
    Install install;
    { Launch first(install); }
    Launch second(install);
    EXPECT_EQ(AppMetricaEvents(second), (std::vector<std::string>{"start_session"}));
    EXPECT_EQ(*ParamsOf(*second.fakes.appMetrica, "start_session"), (engine::SdkParams{{"session", 2}}));
    EXPECT_EQ(second.user().Session(), 2);
    EXPECT_TRUE(second.fakes.amplitude->Find("setUserProperties").empty());
}

// The inner block ends the first launch before the second opens the same folder. Going from 1.0 to
// 1.1 appends to the version list, and min_version is the oldest entry, 1.0. The event is
// Current_Version this time, because Start_Version belongs to the first launch.
TEST(LifecycleTest, UpgradeRecordsTheNewVersionAndMarksAnOldUser) {
    Install install;
    { Launch first(install); }
    LaunchOptions o;
    o.version = "1.1";
    Launch upgraded(install, o);
    EXPECT_EQ(AppMetricaEvents(upgraded), (std::vector<std::string>{"Current_Version", "start_session"}));
    EXPECT_EQ(*ParamsOf(*upgraded.fakes.appMetrica, "Current_Version"),
              (engine::SdkParams{{"min_version", "1.0"}, {"version", "1.1"}}));
    UserPreferences& u = upgraded.user();
    EXPECT_EQ(u.appAllVersions(), (std::vector<std::string>{"1.0", "1.1"}));
    EXPECT_TRUE(u.IsOldUser());
    EXPECT_EQ(u.MinAppVersion(), "1.0");
    // Queued before this launch stored its session: it carries the coming number.
    auto& queue = upgraded.client().prefsToSync();
    for (const auto& [key, record] : queue) {
        if (record.table().get(Value("event")) == Value("Current_Version")) {
            EXPECT_EQ(record.table().get(Value("session")), Value(2));
        }
    }
}

// The version list holds one entry, yet the user is flagged as old, so the first version really
// used is unknown. MinAppVersion then answers with a fixed word instead of presenting the current
// version as the oldest.
TEST(LifecycleTest, OldUserWithOneVersionReportsOldVersion) {
    Install install;
    Launch l(install);
    l.user().SetIsOldUser(true);
    EXPECT_EQ(l.user().MinAppVersion(), "old_version");
}

// With analytics off the launch still counts its session but reports and queues nothing, and
// leaves the first-run properties marked as unsent. The next launch with analytics on sends them
// once.
TEST(LifecycleTest, FirstRunPropertiesWaitForAnalytics) {
    Install install;
    LaunchOptions off;
    off.analytics = false;
    {
        Launch first(install, off);
        EXPECT_TRUE(first.fakes.appMetrica->events().empty());
        EXPECT_TRUE(first.fakes.amplitude->calls.empty());
        EXPECT_EQ(first.QueueSize(), 0u);
        EXPECT_FALSE(first.user().setUserProperties());
        EXPECT_EQ(first.user().Session(), 1);
    }
    Launch second(install);
    auto props = second.fakes.amplitude->Find("setUserProperties");
    ASSERT_EQ(props.size(), 1u);
    // The count is 1 because the silent first launch stored its session, and the properties are
    // again built before the current session is added.
    EXPECT_EQ((*props[0].value)["Sessions"], (engine::SdkParams{{"count", 1}}));
    EXPECT_TRUE(second.user().setUserProperties());
    // Unlike the properties, the first-launch events are not made up for later: app_install,
    // cohort and Start_Version stay unsent.
    EXPECT_EQ(AppMetricaEvents(second), (std::vector<std::string>{"start_session"}));
}

TEST(LifecycleTest, ASessionEndsOnlyAfterMoreThanSixtySecondsDisabled) {
    Install install;
    Launch l(install);
    UserPreferences& u = l.user();
    // Taken after startup, so the comparison below sees just what the pause itself adds.
    const size_t before = l.fakes.appMetrica->events().size();

    u.SetEnabled(false);
    // Exactly 60 seconds is still the same session; the 61 seconds further down are the first
    // whole second past the limit. Changing the comparison from more than to at least would fail
    // here.
    l.StepSeconds(60);
    u.SetEnabled(true);
    EXPECT_EQ(u.Session(), 1);
    EXPECT_EQ(l.fakes.appMetrica->events().size(), before);

    u.SetEnabled(false);
    l.StepSeconds(61);
    u.SetEnabled(true);
    EXPECT_EQ(u.Session(), 2);
    EXPECT_EQ(l.fakes.appMetrica->events().back(), "start_session");
    EXPECT_EQ(*l.fakes.appMetrica->calls.back().value, (engine::SdkParams{{"session", 2}}));
}

TEST(LifecycleTest, DisableSavesBothStores) {
    Install install;
    Launch l(install);
    l.user().prefs()["unsaved"] = Value(7); // marks the store without saving
    l.user().SetEnabled(false);
    // Opens the store by name again while the launch is still alive, so the value has to come from
    // the save made on disable and not from a shutdown. The default of 0 would show that it was
    // never written.
    auto reopened = Prefs::Load("user-prefs");
    EXPECT_EQ(reopened.Get<std::int32_t>("unsaved", 0), 7);
}

struct CohortCase {
    int year, month, day;
    int week;
};

// The rows agree with (day of year + weekday of 1 January) / 7 + 1 in whole numbers, counting
// Sunday as 0. 1 January 2022 is a Saturday: (1 + 6) / 7 + 1 = 2. 31 December 2024 is day 366 of a
// year that began on a Monday: (366 + 1) / 7 + 1 = 53.
TEST(LifecycleTest, CohortWeekCountsFromTheWeekdayOfTheFirstOfJanuary) {
    const CohortCase cases[] = {
        {2022, 1, 1, 2},   // a Saturday
        {2026, 1, 1, 1},   // a Thursday
        {2023, 1, 1, 1},   // a Sunday
        {2023, 1, 7, 2},   // Saturday of that week
        {2024, 12, 31, 53},
    };
    for (const auto& c : cases) {
        engine::DateTime civil;
        civil.year = c.year, civil.month = c.month, civil.day = c.day;
        // The trip to Unix time and back fills in the weekday and the day of the year, which the
        // case does not give and CohortWeek needs.
        const engine::DateTime d = engine::CivilFromUnix(engine::UnixFromCivil(civil));
        EXPECT_EQ(UserPreferences::CohortWeek(d.dayOfWeek, d.dayOfYear), c.week) << c.year << "-" << c.month << "-" << c.day;
    }
}

// The half hour before midnight UTC plus the one-hour zone offset falls in the new year. A cohort
// taken from UTC would report December, month 12, instead of month 1.
TEST(LifecycleTest, CohortUsesTheLocalDate) {
    Install install;
    LaunchOptions o;
    o.utcStart = 1767225600 - 1800; // 2025-12-31 23:30 UTC
    o.zoneOffset = 3600;            // 00:30 on 1 January locally
    Launch l(install, o);
    EXPECT_EQ(*ParamsOf(*l.fakes.appMetrica, "cohort"),
              (engine::SdkParams{{"cohort_day", 1}, {"cohort_month", 1}, {"cohort_week", 1}}));
}

} // namespace

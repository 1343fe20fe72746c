#include <gtest/gtest.h>

#include "tests/appstate/AppLaunch.h"

using namespace appstate_test;

namespace {

TEST(AnalyticsManagerTest, DisabledSendsNothingAnywhere) {
    Install install;
    Launch l(install);
    const size_t metrica = l.fakes.appMetrica->calls.size(), amplitude = l.fakes.amplitude->calls.size();
    const size_t queued = l.QueueSize();
    // Only the manager's own switch is turned off. The queue's switch stays on, so an unchanged
    // queue shows that the manager itself held the event back.
    l.analytics().enableAnalytics = false;
    l.analytics().SendEvent("start_game", EventParams{{"game_type", Value("Cars")}});
    l.analytics().SendEventAppMetrica("start_game", std::nullopt);
    EXPECT_EQ(l.fakes.appMetrica->calls.size(), metrica);
    EXPECT_EQ(l.fakes.amplitude->calls.size(), amplitude);
    EXPECT_EQ(l.QueueSize(), queued);
}

TEST(AnalyticsManagerTest, EventWithoutParametersReachesEverySink) {
    Install install;
    Launch l(install);
    l.analytics().SendEvent("login_user_success");
    EXPECT_EQ(l.fakes.appMetrica->calls.back().name, "login_user_success");
    EXPECT_FALSE(l.fakes.appMetrica->calls.back().value.has_value());
    EXPECT_EQ(l.fakes.amplitude->calls.back().call, "logEvent");
    EXPECT_FALSE(l.fakes.amplitude->calls.back().value.has_value());
    Value last;
    // Iteration follows queue order, so the newest record is the one left in last.
    for (const auto& [k, record] : l.client().prefsToSync()) last = record;
    const Table& params = last.table().get(Value("params")).table();
    // The event was sent without parameters, so the single entry is the running index added on the
    // way into the queue.
    ASSERT_EQ(params.size(), 1u);
    EXPECT_TRUE(params.contains(Value("index")));
}

// Amplitude is compared by count, while AppMetrica and the queue must both end with the new event.
TEST(AnalyticsManagerTest, AppMetricaOnlyEventsNeverReachAmplitude) {
    Install install;
    Launch l(install);
    const size_t amplitude = l.fakes.amplitude->calls.size();
    l.analytics().SendEventAppMetrica("start_game", EventParams{{"game_type", Value("Cars")}});
    EXPECT_EQ(l.fakes.amplitude->calls.size(), amplitude);
    EXPECT_EQ(l.fakes.appMetrica->events().back(), "start_game");
    EXPECT_EQ(l.QueuedEvents().back(), "start_game");
}

TEST(AnalyticsManagerTest, AFailingSinkStopsNeitherTheOthersNorTheCaller) {
    Install install;
    Launch l(install);
    l.fakes.appMetrica->throwOnCall = true;
    l.fakes.amplitude->throwOnCall = true;
    EXPECT_NO_THROW(l.analytics().SendEvent("start_game", EventParams{{"game_type", Value("Cars")}}));
    EXPECT_EQ(l.fakes.appMetrica->events().back(), "start_game");
    EXPECT_EQ(l.fakes.amplitude->events().back(), "start_game");
    EXPECT_EQ(l.QueuedEvents().back(), "start_game");
}

TEST(AnalyticsManagerTest, RecordsCarryTheMainPropertiesAndARunningIndex) {
    Install install;
    Launch l(install, {.wakeUser = false});
    // Creating the user here queues the start-up events that the loop reads. There are five, and
    // their indexes must run from 1 to 5 in queue order without a gap.
    l.user();
    std::vector<int> indexes;
    for (const auto& [k, record] : l.client().prefsToSync()) {
        const Table& r = record.table();
        indexes.push_back(r.get(Value("params")).table().get(Value("index")).get<std::int32_t>());
        EXPECT_EQ(r.get(Value("device_type")), Value("device_type"));
        EXPECT_EQ(r.get(Value("all_app_versions")), Value("1.0"));
        EXPECT_EQ(r.get(Value("current_app_version")), Value("1.0"));
        EXPECT_EQ(r.get(Value("session")), Value(1));
        EXPECT_EQ(r.get(Value("version")), Value("1.0")); // the optional user property
        EXPECT_EQ(k.utf8().size(), 36u);
    }
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3, 4, 5}));
}

} // namespace

#include "src/appstate/AmplitudeAnalytics.h"
#include "tests/support/LogRecorder.h"

namespace {

TEST(AmplitudeAnalyticsTest, InitialisesTheSdkWithTheKeyFromTheSettings) {
    Install install;
    install.WriteSettings(R"({"amplitude_api_key": "project-key-123"})");
    // Created before the launch so that start-up messages are recorded too.
    engine::test::LogRecorder log;
    // Without the user preferences no start-up events reach Amplitude, so the three calls counted
    // below come from the component alone.
    Launch l(install, {.wakeUser = false});
    auto* go = engine::GameObject::Create("Amplitude");
    go->AddComponent<AmplitudeAnalytics>();
    const auto& calls = l.fakes.amplitude->calls;
    // Fatal on a mismatch, because the lines below index the first three calls. Logging and
    // session tracking must be set before init.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].call, "setLogging");
    EXPECT_EQ(calls[1].call, "trackSessionEvents");
    EXPECT_EQ(*calls[1].value, true);
    EXPECT_EQ(calls[2].call, "init");
    EXPECT_EQ(*calls[2].value, "project-key-123");
    EXPECT_EQ(AmplitudeAnalytics::Instance(), l.fakes.amplitude.get());
    // The key must reach the SDK but never the log.
    EXPECT_FALSE(log.Contains("project-key-123"));
}

} // namespace

// Cost of one SendEvent (AnalyticsManager -> SDK stand-ins -> queue record written to the
// "user-prefs-sync" file) with 0, 1,000 and 10,000 events already queued.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/UserPreferences.h"
#include "src/appstate/VelmoAnalytics.h"
#include "src/foundation/Prefs.h"
#include "tests/support/HeadlessRuntime.h"

namespace {

void SendEventWithQueued(benchmark::State& state) {
    const int queued = static_cast<int>(state.range(0));
    engine::RuntimeOptions options;
    options.application.reachability = engine::NetworkReachability::NotReachable; // nothing drains the queue
    engine::test::HeadlessRuntime engine(options);
    engine.CreateScene("Bench");
    Prefs::ResetDefaultPrefs();
    auto fakes = engine::Device::InstallFakes();
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    VelmoAnalytics* client = VelmoAnalytics::Instance();
    analytics->enableAnalytics = true;
    client->enableAnalytics = true;
    UserPreferences::Instance();

    // Fill the queue with copies of a real record, written once.
    Prefs::Data& queue = client->prefsToSync();
    analytics->SendEvent("start_game", EventParams{{"game_type", Value("Cars")}});
    const Value sample = queue.begin()->second;
    queue.DeleteAll();
    for (int i = 0; i < queued; ++i) queue[engine::NewGuid()] = sample;
    queue.Save();

    const EventParams params{{"game_type", Value("Cars")}};
    for (auto _ : state) {
        analytics->SendEvent("start_game", params);
        state.PauseTiming();
        // Keep the queue at its size and the recorders small.
        auto last = std::prev(queue.end())->first.utf8();
        queue.DeleteKey(last);
        fakes.appMetrica->calls.clear();
        fakes.amplitude->calls.clear();
        state.ResumeTiming();
    }
    state.counters["queued"] = queued;
    engine::Device::Reset();
}

BENCHMARK(SendEventWithQueued)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace

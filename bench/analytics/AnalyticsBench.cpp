// Cost of one SendEvent (AnalyticsManager -> SDK stand-ins -> queue record appended to the
// "user-prefs-sync" store's journal) with 0, 1,000 and 10,000 events already queued, beside its
// ceiling: appending a record's worth of bytes to a file with open, write and close. The ratios
// are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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
        // Keep the recorders small. The queue grows by one record per iteration, a few dozen in all.
        fakes.appMetrica->calls.clear();
        fakes.amplitude->calls.clear();
        state.ResumeTiming();
    }
    state.counters["queued"] = queued;
    engine::Device::Reset();
}

BENCHMARK(SendEventWithQueued)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(50);

void FileAppend_Ceiling(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "playroom-bench-append.bin").string();
    const std::vector<std::uint8_t> record(600, 0x41);  // about one queued record's encoded size
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        benchmark::DoNotOptimize(::write(fd, record.data(), record.size()));
        ::close(fd);
    }
    std::filesystem::remove(path);
}
BENCHMARK(FileAppend_Ceiling)->Unit(benchmark::kMicrosecond)->Iterations(200);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0)
                micros[run.benchmark_name()] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }
    std::map<std::string, double> micros;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* ceiling = "FileAppend_Ceiling/iterations:200";
    for (const char* queued : {"0", "1000", "10000"}) {
        const std::string name = std::string("SendEventWithQueued/") + queued + "/iterations:50";
        if (!reporter.micros.count(name) || !reporter.micros.count(ceiling)) continue;
        std::printf("SendEvent with %5s queued: %7.1f us CPU = %5.1f x a plain file append (%.1f us)\n", queued,
                    reporter.micros[name], reporter.micros[name] / reporter.micros[ceiling], reporter.micros[ceiling]);
    }
    benchmark::Shutdown();
    return 0;
}

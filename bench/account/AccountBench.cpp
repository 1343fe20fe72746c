// One account request through the client (batch built, BOR-encoded, posted, decoded, mapped,
// results stored) against the local account server, beside its peer: the same bytes posted with
// the bare HTTP client and the reply only decoded. Both step the engine's frames until the reply is
// in, so the difference is the client's own work and its routine's frame hand-offs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <span>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "src/account/AccountManager.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/BOR.h"
#include "src/foundation/Prefs.h"
#include "tests/support/HeadlessRuntime.h"
#include "tools/playroom-server/AccountEndpoint.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace {

constexpr const char* kKey = "bench-access-key";

// Fixture for one benchmark run: a local account server, a temporary data folder, a headless
// engine and an account client that has finished its start-up requests. It is built before the
// timed loop, so none of this counts towards the results.
struct Setup {
    Setup() {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("playroom-account-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(root / "data");
        server.Add(std::make_unique<playroom_server::AccountEndpoint>(kKey));
        server.Start();
        // The server has to be started first, because its port goes into the settings. The
        // temporary stream closes at the end of this statement, so the file is complete before
        // AppSettings::Reload() runs.
        std::ofstream(root / "data" / "settings.json")
            << R"({"account_url": "http://127.0.0.1:)" << server.port() << R"(", "account_access_key": ")" << kKey
            << R"("})";
        engine::RuntimeOptions options;
        options.application.persistentDataPath = root / "data";
        options.application.temporaryCachePath = root / "data";
        engine = std::make_unique<engine::test::HeadlessRuntime>(options);
        engine->CreateScene("Bench");
        Prefs::ResetDefaultPrefs();
        AppSettings::Reload();
        engine::Device::InstallFakes();
        AnalyticsManager::Instance()->enableAnalytics = false;
        UserPreferences::Instance();
        client = engine::GameObject::Create("Account")->AddComponent<CommonScripts::AccountManager>();
        // Waits out the client's own start-up traffic, which would otherwise overlap the first
        // timed request.
        Until([&] { return client->initialized() && client->requestsInFlight() == 0; });
    }
    ~Setup() {
        // The engine goes first, so the client in its scene is gone before the server it talks to
        // stops. The folder is removed last, with an error code so that a failed removal does not
        // throw from the destructor.
        engine.reset();
        engine::Device::Reset();
        server.Stop();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Steps frames of 1 ms engine time until the predicate holds, testing it before each step.
    // There is no frame limit, so the predicate must come true eventually.
    template <class F>
    void Until(F done) {
        while (!done()) engine->StepFrame(0.001f);
    }

    std::filesystem::path root;
    playroom_server::PlayroomServer server;
    std::unique_ptr<engine::test::HeadlessRuntime> engine;
    // Belongs to the engine's scene; the pointer is dangling once the engine is reset.
    CommonScripts::AccountManager* client = nullptr;
};

void AccountClient_Favorite(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        bool done = false;
        // The callback writes to a local by reference, which is valid because Until keeps this
        // iteration's scope alive until the callback has run.
        s.client->SetFavorite("12", true, [&](const std::string&, bool ok) { done = ok; });
        s.Until([&] { return done; });
    }
}
BENCHMARK(AccountClient_Favorite)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(300);

void AccountClient_DataBatch(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        bool done = false;
        s.client->GetAllData([&](bool ok) { done = ok; });
        s.Until([&] { return done; });
    }
}
BENCHMARK(AccountClient_DataBatch)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(300);

void BareHttpPost_Peer(benchmark::State& state) {
    Setup s;
    auto params = std::make_shared<Table>();
    params->set(Value("book"), Value("12"));
    params->set(Value("favorite"), Value(true));
    int id = 100;
    // The batch is built and encoded once, outside the loop, so the peer's time covers the post,
    // the frames stepped while waiting and the decode.
    const auto bytes = BOR::Encode(CommonScripts::AccountProtocol::BuildBatch({"book/favorite"}, {params}, id));
    const std::string body(bytes.begin(), bytes.end());
    const auto headers =
        CommonScripts::AccountProtocol::Headers(kKey, true, UserPreferences::Instance()->userKey().value_or(""));
    const std::string url = s.client->url + ".bor";
    for (auto _ : state) {
        auto op = engine::HttpClient::Send(engine::HttpRequest::Post(url, body, headers));
        s.Until([&] { return op->isDone(); });
        const std::string& reply = op->text();
        // The span views the reply text without copying it, and DoNotOptimize keeps the unused
        // decode result from being optimized away.
        benchmark::DoNotOptimize(BOR::Decode(std::span(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size())));
    }
}
// UseRealTime and Iterations(300) also become part of the reported name, as
// "/iterations:300/real_time". The names looked up in main must change along with them.
BENCHMARK(BareHttpPost_Peer)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(300);

// Prints the usual console table and also keeps each run's time in microseconds by benchmark name,
// so that main can compute ratios afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The adjusted time is per iteration in the run's own unit, so dividing by the unit's
    // multiplier gives seconds. For 250 us that is 250 / 1e6 = 0.00025 s, and times 1e6 it is 250
    // again.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0)
                micros[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }
    std::map<std::string, double> micros;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string peer = "BareHttpPost_Peer/iterations:300/real_time";
    for (const char* name : {"AccountClient_Favorite/iterations:300/real_time", "AccountClient_DataBatch/iterations:300/real_time"}) {
        // A benchmark filter can leave out either side. Checking with count() first matters
        // because operator[] would insert a zero and spoil the ratio.
        if (!reporter.micros.count(name) || !reporter.micros.count(peer)) continue;
        // With 900 us for the client and 600 us for the peer, this prints a ratio of 1.50.
        std::printf("%s: %7.1f us round trip = %4.2f x a bare POST of the same bytes (%.1f us)\n", name,
                    reporter.micros[name], reporter.micros[name] / reporter.micros[peer], reporter.micros[peer]);
    }
    benchmark::Shutdown();
    return 0;
}

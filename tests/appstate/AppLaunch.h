#pragma once
// One launch of the app on a data folder that outlives it, with a simulated wall clock and
// time zone, recording device stand-ins and (optionally) the local analytics server.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/UserPreferences.h"
#include "src/appstate/VelmoAnalytics.h"
#include "src/foundation/Prefs.h"
#include "tests/support/HeadlessRuntime.h"

namespace appstate_test {

// A data folder shared by several launches; removed at the end.
class Install {
public:
    Install() {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("playroom-install-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "cache");
    }
    ~Install() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void WriteSettings(const std::string& json) const {
        std::ofstream(root / "data" / "settings.json") << json;
    }
    std::filesystem::path data() const { return root / "data"; }
    std::filesystem::path root;
};

struct LaunchOptions {
    std::string version = "1.0";
    std::int64_t utcStart = 1767225600; // 2026-01-01 00:00:00 UTC
    std::int64_t zoneOffset = 0;
    bool analytics = true;
    bool online = true;
    bool wakeUser = true; // create UserPreferences at once (as the first scene does)
    bool wakeAnalytics = true; // create the fan-out and the event queue with `analytics` as their switch
};

class Launch {
public:
    Launch(const Install& install, LaunchOptions o = {}) : options(o) {
        engine::RuntimeOptions ro;
        ro.application.version = o.version;
        ro.application.persistentDataPath = install.data();
        ro.application.temporaryCachePath = install.root / "cache";
        ro.application.reachability = o.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                               : engine::NetworkReachability::NotReachable;
        engine_ = std::make_unique<engine::test::HeadlessRuntime>(ro);
        engine::SimulatedClock* clock = &engine_->clock();
        const double start = static_cast<double>(o.utcStart);
        engine::WallClock::SetTimeSource([clock, start] { return start + clock->Now(); });
        engine::WallClock::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(o.zoneOffset));
        fakes = engine::Device::InstallFakes(); // the runtime's own: it starts with no device stand-ins
        engine_->CreateScene("Test");
        if (o.wakeAnalytics) {
            AnalyticsManager::Instance()->enableAnalytics = o.analytics;
            VelmoAnalytics::Instance()->enableAnalytics = o.analytics;
        }
        if (o.wakeUser) UserPreferences::Instance();
    }
    ~Launch() {
        engine_.reset();
        engine::WallClock::SetTimeSource(nullptr);
        engine::WallClock::SetTimeZone(nullptr);
    }

    engine::test::HeadlessRuntime& engine() { return *engine_; }
    UserPreferences& user() { return *UserPreferences::Instance(); }
    VelmoAnalytics& client() { return *VelmoAnalytics::Instance(); }
    AnalyticsManager& analytics() { return *AnalyticsManager::Instance(); }

    // Simulated seconds in frames of 0.1 s.
    void StepSeconds(float seconds) { engine_->StepSeconds(seconds, 0.1f); }

    // Steps frames (no simulated time to speak of) until every request got its reply.
    bool SettleRequests(double limitSeconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (engine::HttpClient::inFlight() > 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            engine_->StepFrame(0.001f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine_->StepFrame(0.001f); // the routine resumes in the frame after the reply
        return true;
    }

    // Names of the queued records, in queue order.
    std::vector<std::string> QueuedEvents() {
        std::vector<std::string> names;
        for (const auto& [key, record] : client().prefsToSync())
            if (record.is<TablePtr>())
                if (const Value* e = record.table().find(Value("event"))) names.push_back(e->utf8());
        return names;
    }
    size_t QueueSize() { return client().prefsToSync().GetData()->size(); }

    LaunchOptions options;
    engine::DeviceFakes fakes;

private:
    std::unique_ptr<engine::test::HeadlessRuntime> engine_;
};

} // namespace appstate_test

#pragma once
// A launch on a temporary data folder with the app's settings, recording device stand-ins and a
// local web server for banner lists and pictures.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/device/Device.h"
#include "engine/device/DevicePlatform.h"
#include "engine/net/HttpClient.h"
#include "engine/render/ImageCodec.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/Prefs.h"
#include "tests/support/HeadlessRuntime.h"

namespace banners_test {

class BannerFixture : public ::testing::Test {
protected:
    BannerFixture() {
        std::random_device rd;
        // The random suffix keeps test processes that run side by side out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("playroom-banners-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "cache");
    }
    ~BannerFixture() override {
        runtime.reset();
        engine::Device::Reset();
        engine::DevicePlatform::Reset();
        Prefs::ResetDefaultPrefs();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The temporary stream is closed at the end of the statement, so the file is complete on
    // return. The app sees it after the next AppSettings::Reload, which Launch calls.
    void WriteSettings(const std::string& json) { std::ofstream(root / "data" / "settings.json") << json; }

    // A new run on the same data folder.
    void Launch(bool online = true) {
        // Without this, make_unique below would build the new runtime while the old one was still
        // alive.
        runtime.reset();
        engine::RuntimeOptions options;
        options.application.persistentDataPath = root / "data";
        options.application.temporaryCachePath = root / "cache";
        options.application.reachability = online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : engine::NetworkReachability::NotReachable;
        runtime = std::make_unique<engine::test::HeadlessRuntime>(options);
        Prefs::ResetDefaultPrefs();
        AppSettings::Reload();
        fakes = engine::Device::InstallFakes();
        platform = engine::DevicePlatform::InstallFakes();
        runtime->CreateScene("Menu");
        AnalyticsManager::Instance()->enableAnalytics = true;
        UserPreferences::Instance();
    }

    // Frames of 20 ms until `done`, for at most 20 s of real time.
    bool RunUntil(const std::function<bool()>& done) {
        // The limit is wall-clock time because the requests are real; simulated time runs ahead of
        // it at 20 ms a frame. The condition is tested before the first frame, so one that already
        // holds steps nothing.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            runtime->StepFrame(0.02f);
            // Gives the network threads time to work, so that thousands of frames don't pass
            // during one request.
            if (engine::HttpClient::inFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Settle() {
        if (!RunUntil([] { return engine::HttpClient::inFlight() == 0; })) return false;
        // A few more frames let the code react to the last reply. Requests started during these
        // frames are not waited for.
        runtime->StepFrames(3, 0.02f);
        return true;
    }

    static std::string Png(int width, int height, engine::Color32 colour = {10, 200, 30, 255}) {
        const auto bytes = engine::EncodePng(engine::PixelBuffer(width, height, colour));
        return std::string(bytes.begin(), bytes.end());
    }
    std::string Data(const std::string& relative) const { return (root / "data" / relative).string(); }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A marker instead of an empty string, so that a missing file can't pass for an empty one.
        return in ? std::string((std::istreambuf_iterator<char>(in)), {}) : std::string("<missing>");
    }

    std::filesystem::path root;
    std::unique_ptr<engine::test::HeadlessRuntime> runtime;
    engine::DeviceFakes fakes;
    engine::DevicePlatformFakes platform;
};

// {"marketingBannersLocolized": [groups]} from groups of (imagePath, url) items.
inline std::string BannerList(const std::vector<std::vector<std::pair<std::string, std::string>>>& groups) {
    // Texts go in unescaped, so paths and links must hold no quotes or backslashes. An empty group
    // is kept: one item and then an empty group give two entries, the second with an empty
    // bannersLocalized array.
    std::string json = R"({"marketingBannersLocolized": [)";
    for (size_t g = 0; g < groups.size(); ++g) {
        json += g ? ", " : "";
        json += R"({"bannersLocalized": [)";
        for (size_t i = 0; i < groups[g].size(); ++i)
            json += std::string(i ? ", " : "") + R"({"language": "en", "imagePath": ")" + groups[g][i].first +
                    R"(", "url": ")" + groups[g][i].second + R"("})";
        json += "]}";
    }
    return json + "]}";
}

} // namespace banners_test

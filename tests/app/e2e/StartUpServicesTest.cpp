// What the start-up scenes start before the menu: usage events on from the first scene, the
// Amplitude SDK's set-up, and the A/B-test groups fetched from the analytics server.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/scenes/PlayroomContent.h"
#include "engine/content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingAnalytics.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/UserPreferences.h"
#include "tests/app/e2e/RoadSupport.h"
#include "tests/support/HeadlessRuntime.h"
#include "tools/playroom-server/DeviceGroupsEndpoint.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = PLAYROOM_CONTENT_DATA;

std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }

TEST(StartUpServices, EventsAmplitudeAndTheABTestGroupsAreStartedOnTheWayToTheMenu) {
    playroom_server::PlayroomServer server;
    // The server takes ownership of the endpoint; the pointer kept here only serves to configure
    // it.
    auto* groups = server.Add(std::make_unique<playroom_server::DeviceGroupsEndpoint>());
    // The two lists differ on purpose: the available groups are expected back as the active ones,
    // and the group under "*" as the previous ones.
    groups->SetConfig({{"available_groups", {"menu_a", "menu_b"}}, {"device_groups", {{"*", {"menu_b"}}}}});
    // Started before the settings are written, since they need the address it listens on.
    ASSERT_GT(server.Start(), 0);

    engine::test::HeadlessRuntime app;
    fs::create_directories(app.persistentDataPath());
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // when Reload reads it. The local server speaks plain HTTP, which the settings have to allow.
    std::ofstream(app.persistentDataPath() / "settings.json")
        << R"({"analytics_url": ")" + server.baseUrl() + R"(", "allow_plain_http": true})";
    AppSettings::Reload();
    // Installed before the first scene loads, so the SDK calls made during start-up are recorded
    // from the first one.
    engine::DeviceFakes sdk = engine::Device::InstallFakes();
    engine::Content::Configure({"", app.dataFolder() / "cache", {}});
    playroom::content::RegisterPlayroomContent({kData / "builtin", ""});
    engine::SceneManager::CreateScene("Boot");
    engine::SceneManager::LoadScene(0);

    // From the first scene on, usage events go out.
    ASSERT_TRUE(road::StepUntil(app, [] { return Scene() == "Splash"; }, std::chrono::seconds(30)));
    app.StepFrame();
    EXPECT_TRUE(AnalyticsManager::Instance()->enableAnalytics);
    std::vector<std::string> amplitude;
    // Only the names of the calls are compared, in order; their arguments are left out.
    for (const auto& call : sdk.amplitude->calls) amplitude.push_back(call.call);
    EXPECT_EQ(amplitude, (std::vector<std::string>{"setLogging", "trackSessionEvents", "init"}));

    ASSERT_TRUE(road::StepUntil(app, [] { return Scene() == "Menu"; }, std::chrono::seconds(30)));
    // The groups arrive over HTTP and may come after the menu is shown, so they are polled, not
    // checked once.
    EXPECT_TRUE(road::StepUntil(
        app, [] { return UserPreferences::Instance()->Active_ABTest() == std::vector<std::string>{"menu_a", "menu_b"}; },
        std::chrono::seconds(30)));
    EXPECT_EQ(UserPreferences::Instance()->Active_PreviousABTest(), std::vector<std::string>{"menu_b"});
    server.Stop();
    // Later tests of this program read their own settings and services.
    fs::remove(app.persistentDataPath() / "settings.json");
    // Has to follow the removal of the file, or the same settings would be read again.
    AppSettings::Reload();
    engine::Device::Reset();
}

} // namespace

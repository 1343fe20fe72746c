/*
 * Gives a test its own server, folder and headless runtime, and moves simulated time on by hand.
 * SetUp starts the server before writing the settings, because they contain its port; Launch then
 * builds the runtime, the device fakes and the client on top. A test makes a call, steps frames
 * with RunUntil until the callback has answered, and uses Settle to let remaining requests finish
 * before it checks state. Launch can be called again to act as a restart, since the folder and the
 * server outlive the runtime.
 */
#pragma once
// The app with the account client in its scene, on a temporary data folder, against the local
// account server.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "src/account/AccountManager.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/NDebug.h"
#include "src/foundation/Prefs.h"
#include "tests/support/HeadlessRuntime.h"
#include "tools/playroom-server/AccountEndpoint.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace account_test {

using CommonScripts::AccountManager;
using playroom_server::AccountEndpoint;

constexpr const char* kAccessKey = "test-access-key";

// text stays without a value until the client answers, so has_value() means done, while an empty
// string is an answer without text.
struct TextResult {
    std::optional<std::string> text;
    bool ok = false;
    // The callback writes through this, so the object must stay alive and in place until the
    // answer has come; a copy made earlier would not receive it.
    AccountManager::TextCallback Callback() {
        return [this](const std::string& t, bool success) {
            text = t;
            ok = success;
        };
    }
};

class AccountFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // Random numbers in the name keep test processes that run at the same time out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() / ("playroom-account-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "cache");
        // Ownership moves to the server; endpoint is a borrowed pointer for looking at requests
        // and accounts.
        endpoint = server.Add(std::make_unique<AccountEndpoint>(kAccessKey));
        ASSERT_GT(server.Start(), 0);
        WriteSettings("http://127.0.0.1:" + std::to_string(server.port()));
    }
    void TearDown() override {
        // The runtime goes first because it works on the folder deleted below. With the error_code
        // overload a failed delete does not throw out of the teardown.
        runtime.reset();
        engine::Device::Reset();
        Prefs::ResetDefaultPrefs();
        NDebug::debugMode = false;
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void WriteSettings(const std::string& url) {
        std::ofstream(root / "data" / "settings.json")
            << R"({"account_url": ")" << url << R"(", "account_access_key": ")" << kAccessKey << R"("})";
    }

    // A launch of the app with the account client in its scene.
    AccountManager* Launch(bool online = true, const std::map<std::string, std::string>& secrets = {}) {
        // Destroys the old runtime before the new one is built; assigning the new one directly
        // would have both alive for a moment.
        runtime.reset();
        engine::RuntimeOptions options;
        options.application.persistentDataPath = root / "data";
        options.application.temporaryCachePath = root / "cache";
        options.application.reachability = online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : engine::NetworkReachability::NotReachable;
        runtime = std::make_unique<engine::test::HeadlessRuntime>(options);
        // Preferences and settings held from an earlier launch are dropped before the scene and
        // the client are created, so that these work with the current files.
        Prefs::ResetDefaultPrefs();
        AppSettings::Reload();
        fakes = engine::Device::InstallFakes();
        // Filled in before the client exists, so that a restart finds its stored key from the
        // beginning.
        fakes.secrets->values = secrets;
        runtime->CreateScene("Menu");
        AnalyticsManager::Instance()->enableAnalytics = true;
        UserPreferences::Instance();
        auto* client = engine::GameObject::Create("AccountManager")->AddComponent<AccountManager>();
        // The counter is not reset here, so it adds up over the launches of one test.
        client->OnInitialize.Add([this] { ++initializeRaised; });
        return client;
    }

    // Frames of 20 ms of simulated time until `done`, for at most 20 s of real time.
    bool RunUntil(const std::function<bool()>& done) {
        // The limit is in real time because the server answers in real time, however fast the
        // simulated frames run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            runtime->StepFrame(0.02f);
            // Gives the server real time to answer. Fifty frames make one simulated second, which
            // then takes at least 50 ms; without the pause simulated time-outs could run out
            // before a reply arrives.
            if (engine::HttpClient::inFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Needs both counters at zero: the client's own requests and the transfers of the HTTP layer.
    bool Settle(AccountManager* client) {
        return RunUntil([client] { return client->requestsInFlight() == 0 && engine::HttpClient::inFlight() == 0; });
    }
    TextResult SignUp(AccountManager* client, const std::string& email, const std::string& password) {
        TextResult r;
        client->SignUp(email, password, r.Callback());
        // EXPECT instead of ASSERT, because ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(RunUntil([&] { return r.text.has_value(); }));
        EXPECT_TRUE(Settle(client));
        return r;
    }
    TextResult SignIn(AccountManager* client, const std::string& email, const std::string& password) {
        TextResult r;
        client->SignIn(email, password, r.Callback());
        EXPECT_TRUE(RunUntil([&] { return r.text.has_value(); }));
        EXPECT_TRUE(Settle(client));
        return r;
    }

    UserPreferences& User() { return *UserPreferences::Instance(); }
    // The usage events the account client sends, in order.
    std::vector<std::string> AccountEvents() {
        std::vector<std::string> names;
        for (const std::string& name : fakes.appMetrica->events())
            if (name == "autorization_complete" || name == "login_user_success") names.push_back(name);
        return names;
    }
    // A missing key reads as an empty string, which lets tests compare keys directly.
    std::string StoredKey() { return User().userKey().value_or(""); }
    std::string PrefsFileText() {
        std::ifstream in(root / "data" / "prefs-user-prefs.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    std::filesystem::path root;
    playroom_server::PlayroomServer server;
    AccountEndpoint* endpoint = nullptr;
    std::unique_ptr<engine::test::HeadlessRuntime> runtime;
    engine::DeviceFakes fakes;
    int initializeRaised = 0;
};

} // namespace account_test

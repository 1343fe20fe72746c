// The real app, headless, driven through input only: the menu's banner asks the parental gate
// before its link opens, and a parent opens the account from the settings, signs up and sees the
// registered view. The local server plays the content, account and banner servers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/account/AccountContent.h"
#include "content/scenes/PlayroomContent.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DevicePlatform.h"
#include "engine/device/DiskSpace.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/account/AccountManager.h"
#include "src/account/RegistrationView.h"
#include "src/appstate/AppSettings.h"
#include "src/banners/BannerLoader.h"
#include "src/banners/LoadImageFromCache.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/SettingsPopup.h"
#include "src/shell/popups/UIController.h"
#include "tests/app/e2e/RoadSupport.h"
#include "tests/support/HeadlessRuntime.h"
#include "tools/playroom-server/AccountEndpoint.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole app against a local server and walks one long path through it with taps, drags
// and typed text. The fixture starts the server, writes its address to settings.json and only then
// loads the first scene, since the port is not known earlier. The test finds objects by name or
// type and taps where they stand on the screen. Waits that depend on the server step frames until
// a condition holds, while animations get a fixed time. The settings file and the device overrides
// outlive a single object, so the destructor undoes them.
const fs::path kData = PLAYROOM_CONTENT_DATA;
constexpr const char* kKey = "road-access-key";

class AccountRoad : public ::testing::Test {
protected:
    AccountRoad() {
        server.ServeContent(kData / "server");
        server.ServeBanners();
        // The server owns the endpoint; the plain pointer is kept to read its accounts later and
        // is valid as long as the server is.
        accounts = server.Add(std::make_unique<playroom_server::AccountEndpoint>(kKey));
        port = server.Start();
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Reload reads it. The access key must be the one given to the endpoint
        // above.
        std::ofstream(app.persistentDataPath() / "settings.json")
            << R"({"account_url": ")" << base << R"(", "account_access_key": ")" << kKey
            << R"(", "menu_banner_url": ")" << base << R"(/banners/menu.json"})";
        AppSettings::Reload();
        // A fixed amount of free space keeps the result independent of the disk of the machine
        // that runs the test.
        engine::DiskSpace::SetOverride(10000);
        links = engine::DevicePlatform::InstallFakes();
        // Granted in advance, so that the storage permission is not an open question during the
        // run.
        links.permissions->states["android.permission.WRITE_EXTERNAL_STORAGE"] = engine::PermissionState::Granted;
        render = engine::InstallRenderModule(app.runtime(), std::make_unique<engine::HeadlessBackend>(1280, 720));
        engine::Content::Configure({"", app.dataFolder() / "cache", {}});
        playroom::content::RegisterPlayroomContent({kData / "builtin", base});
        engine::SceneManager::CreateScene("Boot");
        // Loading comes last: by now the settings, the device fakes, the renderer and the content
        // have been set up for the scene to use.
        engine::SceneManager::LoadScene(0);
    }
    ~AccountRoad() override {
        // With an error code, remove does not throw when the file is missing or locked, which
        // matters inside a destructor.
        std::error_code ec;
        fs::remove(app.persistentDataPath() / "settings.json", ec);
        // Reloads after the file is gone, so later tests do not keep the address of a stopped
        // server.
        AppSettings::Reload();
        engine::DiskSpace::SetOverride(std::nullopt);
        engine::DevicePlatform::Reset();
        server.Stop();
    }

    // The bound only ends a hang: a sanitized build on a busy machine takes its time.
    bool StepUntil(const std::function<bool()>& done) { return road::StepUntil(app, done, std::chrono::seconds(120)); }
    void Tap(engine::Transform* t) { road::Tap(app, road::ScreenOf(t)); }
    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }

    // Also answers false while there is no UIController or it has no gate, so it can be called in
    // any scene.
    bool GateShown() {
        UIController* ui = UIController::instance.get();
        ParentGateNumbers* gate = ui ? ui->parentGateNumber.get() : nullptr;
        return gate && gate->gameObject()->activeInHierarchy();
    }
    // Answers the gate by tapping its right answer.
    bool PassTheGate() {
        if (!GateShown()) return false;
        ParentGateNumbers* gate = UIController::instance->parentGateNumber.get();
        // The right answer is the sum of the two numbers, compared as text: for 3 and 4 the answer
        // reading "7" is tapped. If none matches, the method returns false and the caller's ASSERT
        // stops the test.
        for (auto& answer : gate->_answerTexts)
            if (answer->text() == std::to_string(gate->_number1 + gate->_number2)) {
                Tap(answer->transform());
                // Gives the gate time to close and the action behind it time to run before the
                // caller looks at the result.
                app.StepSeconds(0.8f);
                return true;
            }
        return false;
    }
    static RegistrationView* View(AccountStatus status) {
        // The search includes inactive objects, because the registered view is still off when the
        // test looks it up.
        for (RegistrationView* view : engine::FindObjectsOfType<RegistrationView>(true))
            if (view->viewType == status) return view;
        return nullptr;
    }
    void Type(engine::InputField* field, const std::string& text) {
        // TypeText is static and names no field, so the tap has to come first to give this one the
        // focus.
        Tap(field->transform());
        engine::InputField::TypeText(text);
        app.StepFrames(2);
    }

    // Declared first, so the runtime is built before the other members and destroyed after them.
    engine::test::HeadlessRuntime app{[] {
        engine::RuntimeOptions options;
        options.screen.width = 1280;
        options.screen.height = 720;
        options.screen.safeArea = {0, 0, 1280, 720};
        options.echoLog = false;
        return options;
    }()};
    // Pins the clock at noon, so the hour of the test run does not change how the menu looks.
    road::LocalTime clock{12, 0};
    engine::RenderSystem* render = nullptr;
    engine::DevicePlatformFakes links;
    playroom_server::PlayroomServer server;
    playroom_server::AccountEndpoint* accounts = nullptr;
    int port = 0;
};

TEST_F(AccountRoad, BannerAsksTheGateAndAParentSignsUpFromTheSettings) {
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    ASSERT_TRUE(road::AcceptPrivacyNotice(app));

    // The banner comes up once its picture is cached; a tap asks the gate before the link opens.
    LoadImageFromCache* banner = nullptr;
    // The lambda stores what it finds in the outer variable, so the banner is ready for the tap
    // once the wait ends. On failure the loader's state is printed, which tells a missing list
    // from a missing picture.
    ASSERT_TRUE(StepUntil([&] {
        banner = engine::FindObjectOfType<LoadImageFromCache>();
        return banner && banner->banner && banner->banner->gameObject()->activeInHierarchy();
    })) << "list " << BannerLoader::Run().isJsonDownloaded << " banners " << BannerLoader::Run().banners.size()
        << " shown " << BannerLoader::Run().isShowingBanner << " view " << (banner != nullptr)
        << " url " << AppSettings::GetString("menu_banner_url") << " requests " << server.requestCount("banners");
    Tap(banner->image->transform());
    app.StepSeconds(0.6f);
    ASSERT_TRUE(GateShown());
    // The gate is up but unanswered, so a link recorded here would have gone past it.
    EXPECT_TRUE(links.links->opened().empty());
    ASSERT_TRUE(PassTheGate());
    ASSERT_EQ(links.links->opened().size(), 1u);
    // rfind with position 0 looks for the prefix only at the start of the link, so a result of 0
    // means the link begins with it.
    EXPECT_EQ(links.links->opened()[0].rfind("https://example.com/playroom/", 0), 0u) << links.links->opened()[0];

    // Settings open behind the gate; the account row is at the end of their list.
    ASSERT_TRUE(StepUntil([] { return CommonScripts::AccountManager::instance && CommonScripts::AccountManager::instance->initialized(); }));
    Tap(engine::GameObject::Find("Settings")->transform());
    app.StepSeconds(0.6f);
    ASSERT_TRUE(PassTheGate());
    ASSERT_TRUE(SettingsPopup::instance && SettingsPopup::instance->gameObject()->activeSelf());
    engine::Transform* row = engine::GameObject::Find("Account")->transform();
    engine::Transform* list = engine::GameObject::Find("List")->transform();
    road::Drag(app, road::ScreenOf(list), road::ScreenOf(list) + engine::Vector2{0, 300}, 12);
    app.StepSeconds(1.0f);
    // The row's position is read at the tap, after the drag and the second of settling, so it is
    // where the list has come to rest.
    Tap(row);
    app.StepSeconds(0.8f);
    ASSERT_NE(playroom::content::AccountPopup(), nullptr);
    ASSERT_TRUE(playroom::content::AccountPopup()->gameObject()->activeSelf());

    RegistrationView* form = View(AccountStatus::Registration);
    RegistrationView* registered = View(AccountStatus::Registered);
    // View returns null for a status it cannot find, so both pointers are checked before use.
    ASSERT_TRUE(form && registered);
    ASSERT_TRUE(form->gameObject()->activeInHierarchy());
    Type(form->inputEmail.get(), "parent@example.com");
    Type(form->inputPassword.get(), "secret-pass");
    EXPECT_EQ(form->inputEmail->text(), "parent@example.com");
    Tap(engine::GameObject::Find("Action")->transform());
    // The view changes only after the server has answered, so this waits for a condition and not
    // for a fixed time.
    ASSERT_TRUE(StepUntil([&] { return registered->gameObject()->activeInHierarchy(); }));
    EXPECT_FALSE(form->gameObject()->activeInHierarchy());
    EXPECT_EQ(registered->textEmail->text(), "parent@example.com");
    // The id is not known in advance, so the test only asks that there is one.
    EXPECT_FALSE(registered->textID->text().empty());
    const auto all = accounts->Accounts();
    // Looks at the server's side as well: exactly one account, so the single tap registered once.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].email, "parent@example.com");
}

} // namespace

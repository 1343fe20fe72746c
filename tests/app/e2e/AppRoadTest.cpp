// The real app, headless, driven through input only: start-up to the menu, a swipe, a game
// downloaded from the local content server, back to the menu.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "content/scenes/PlayroomContent.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DevicePlatform.h"
#include "engine/device/DiskSpace.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "src/appstate/UserPreferences.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/SettingsPopup.h"
#include "src/shell/popups/ExitPopup.h"
#include "src/shell/menu/DownloadPopup.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/popups/PrivacyPolicyAlert.h"
#include "src/shell/rate/RatePopup.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Text.h"
#include "tests/app/e2e/RoadSupport.h"
#include "tests/support/HeadlessRuntime.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = PLAYROOM_CONTENT_DATA;

class AppRoad : public ::testing::Test {
protected:
    AppRoad() {
        server.ServeContent(kData / "server");
        port = server.Start();
        engine::DiskSpace::SetOverride(10000);
        Boot();
    }
    ~AppRoad() override {
        engine::DiskSpace::SetOverride(std::nullopt);
        engine::DevicePlatform::Reset();
        server.Stop();
    }

    // Starts the app in the current runtime, from its first scene.
    void Boot() {
        // The device's services belong to the runtime: the links opened are recorded per start.
        links = engine::DevicePlatform::InstallFakes();
        links.permissions->states["android.permission.WRITE_EXTERNAL_STORAGE"] = engine::PermissionState::Granted;
        render = engine::InstallRenderModule(app.runtime(), std::make_unique<engine::HeadlessBackend>(1280, 720));
        // Frames are drawn only when a test looks at one, so a sanitizer build runs the tour quickly.
        render->SetBackend(nullptr);
        engine::Content::Configure({"", app.dataFolder() / "cache", {}});
        playroom::content::RegisterPlayroomContent({kData / "builtin", "http://127.0.0.1:" + std::to_string(port)});
        engine::SceneManager::CreateScene("Boot");
        engine::SceneManager::LoadScene(0);
    }
    // Quits and starts the app again on the same data: the next app session.
    void StartAgain() {
        app.Restart();
        Boot();
    }
    // The first start of the app: into the menu, past the privacy notice.
    void FirstStartIntoTheMenu() {
        ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
        ASSERT_TRUE(road::AcceptPrivacyNotice(app));
    }
    std::vector<std::string> Opened() const { return links.links->opened(); }

    // Answers the parental gate right; false when it is not shown.
    bool PassTheGate() {
        UIController* ui = UIController::instance.get();
        ParentGateNumbers* gate = ui ? ui->parentGateNumber.get() : nullptr;
        if (!gate || !gate->gameObject()->activeSelf()) return false;
        for (auto& answer : gate->_answerTexts)
            if (answer->text() == std::to_string(gate->_number1 + gate->_number2)) {
                Tap(ScreenOf(answer->transform()));
                app.StepSeconds(0.8f);
                return true;
            }
        return false;
    }

    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }

    // Frames until `done`, with real time for the HTTP threads; false after 20 s.
    // The bound only ends a hang: a sanitized build on a busy machine takes its time.
    bool StepUntil(const std::function<bool()>& done) { return road::StepUntil(app, done, std::chrono::seconds(120)); }

    void Tap(engine::Vector2 p) { road::Tap(app, p); }

    void Drag(engine::Vector2 from, engine::Vector2 to, int steps) { road::Drag(app, from, to, steps); }

    static engine::Vector2 ScreenOf(engine::Transform* t) { return road::ScreenOf(t); }

    // Draws the current frame and returns it.
    engine::PixelBuffer Frame() {
        render->SetBackend(std::make_unique<engine::HeadlessBackend>(1280, 720));
        app.StepFrame();
        engine::PixelBuffer frame;
        render->CaptureFrame(frame);
        render->SetBackend(nullptr);
        return frame;
    }

    static float Brightness(const engine::PixelBuffer& f, int x0, int y0, int x1, int y1) {
        return road::Brightness(f, x0, y0, x1, y1);
    }

    static float Difference(const engine::PixelBuffer& a, const engine::PixelBuffer& b, int x0, int y0, int x1, int y1) {
        return road::Difference(a, b, x0, y0, x1, y1);
    }

    engine::test::HeadlessRuntime app{[] {
        engine::RuntimeOptions options;
        options.screen.width = 1280;
        options.screen.height = 720;
        options.screen.safeArea = {0, 0, 1280, 720};
        options.echoLog = false;
        return options;
    }()};
    // Noon on the device's clock, unless a test sets another hour.
    road::LocalTime clock{12, 0};
    engine::RenderSystem* render = nullptr;
    engine::DevicePlatformFakes links;
    playroom_server::PlayroomServer server;
    int port = 0;
};

TEST_F(AppRoad, StartSwipeDownloadPlayAndComeBack) {
    FirstStartIntoTheMenu();
    app.StepSeconds(1.5f);
    MenuSwipe* menu = MenuSwipe::instance.get();
    ASSERT_NE(menu, nullptr);
    const int first = MenuSwipe::currentId;
    engine::PixelBuffer before = Frame();

    // A slow swipe to the left by about one tile: the next tile comes to the centre.
    Drag({900, 390}, {610, 390}, 40);
    app.StepSeconds(1.5f);
    const int current = MenuSwipe::currentId;
    EXPECT_EQ(current, menu->GetId(first + 1));
    EXPECT_GT(Difference(before, Frame(), 540, 290, 740, 490), 0.05f);  // another tile in the centre

    GamePlatform* tile = menu->gamePlatforms[static_cast<size_t>(current)].get();
    ASSERT_NE(tile, nullptr);
    const std::string label = tile->GameName();
    ASSERT_FALSE(UserPreferences::Instance()->GetStatusOfAttraction(label)) << label;

    // Tap the centre tile: the download popup opens over a dimmed menu.
    Tap({640, 390});
    app.StepSeconds(0.6f);
    engine::PixelBuffer popup = Frame();
    EXPECT_GT(Brightness(popup, 300, 130, 980, 600), 0.55f);  // the white panel
    EXPECT_LT(Brightness(popup, 20, 20, 200, 100), 0.35f);    // the dimmed backdrop

    // Download: the game's first scene opens once its bundle is in.
    Tap({790, 178});
    ASSERT_TRUE(StepUntil([&] { return Scene() == label + "_start"; })) << "still in " << Scene();
    EXPECT_TRUE(UserPreferences::Instance()->GetStatusOfAttraction(label));

    // The back key: back in the menu, which advances one tile after a second. (A game may first
    // move on to its own menu, where the key leaves for the app's menu.)
    for (int presses = 0; presses < 3 && Scene() != "Menu"; ++presses) {
        app.StepSeconds(1.5f);
        app.PressKey(engine::KeyCode::Escape);
        road::StepUntil(app, [] { return Scene() == "Menu"; }, std::chrono::seconds(5));
    }
    ASSERT_EQ(Scene(), "Menu");
    app.StepSeconds(2.5f);
    ASSERT_NE(MenuSwipe::instance.get(), nullptr);
    EXPECT_EQ(MenuSwipe::currentId, MenuSwipe::instance->GetId(current + 1));

    // The back key in the menu toggles the exit popup.
    UIController* ui = UIController::instance.get();
    ASSERT_NE(ui, nullptr);
    app.PressKey(engine::KeyCode::Escape);
    app.StepSeconds(0.6f);
    EXPECT_TRUE(ui->exitPopup->gameObject()->activeSelf());
    EXPECT_GT(Brightness(Frame(), 340, 180, 940, 540), 0.55f);
    app.PressKey(engine::KeyCode::Escape);
    app.StepSeconds(0.6f);
    EXPECT_FALSE(ui->exitPopup->gameObject()->activeSelf());

    // Settings ask for the parental gate first; the right answer opens them, then the delete list.
    Tap({1210, 650});
    app.StepSeconds(0.6f);
    ParentGateNumbers* gate = ui->parentGateNumber.get();
    ASSERT_TRUE(gate->gameObject()->activeSelf());
    engine::Text* right = nullptr;
    for (auto& answer : gate->_answerTexts)
        if (answer->text() == std::to_string(gate->_number1 + gate->_number2)) right = answer.get();
    ASSERT_NE(right, nullptr);
    Tap(ScreenOf(right->transform()));
    app.StepSeconds(0.8f);
    ASSERT_NE(SettingsPopup::instance.get(), nullptr);
    EXPECT_TRUE(SettingsPopup::instance->gameObject()->activeSelf());
    Tap(ScreenOf(engine::GameObject::Find("Delete")->transform()));
    app.StepSeconds(0.6f);
    ASSERT_TRUE(ui->deletePopup->gameObject()->activeSelf());
    ASSERT_TRUE(fs::exists(engine::Content::cacheRoot()));
    Tap(ScreenOf(engine::GameObject::Find("Delete_" + label)->transform()));
    app.StepFrames(3);
    for (const auto& entry : fs::directory_iterator(engine::Content::cacheRoot()))
        EXPECT_NE(entry.path().filename().string().rfind(label, 0), 0u) << entry.path();
}


bool Has(const std::vector<std::string>& links, const std::string& ending) {
    for (const std::string& link : links)
        if (link.size() >= ending.size() && link.compare(link.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    return false;
}

TEST_F(AppRoad, ThePrivacyNoticeHoldsTheMenuAtTheFirstStartAndNeverComesBackOnceAccepted) {
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    app.StepSeconds(0.5f);
    PrivacyPolicyAlert* notice = engine::FindObjectOfType<PrivacyPolicyAlert>();
    ASSERT_NE(notice, nullptr);
    EXPECT_LT(Brightness(Frame(), 20, 20, 200, 100), 0.35f);  // the menu lies under its backdrop

    // The carousel waits for the answer.
    const int first = MenuSwipe::currentId;
    Drag({900, 390}, {610, 390}, 40);
    app.StepSeconds(1.5f);
    EXPECT_EQ(MenuSwipe::currentId, first);

    // Its links lead to the web pages outside the app, past the parental gate.
    Tap(ScreenOf(notice->content->Find("TermsLink")));
    app.StepSeconds(0.6f);
    EXPECT_TRUE(Opened().empty());
    ASSERT_TRUE(PassTheGate());
    EXPECT_TRUE(Has(Opened(), "/terms.html"));
    Tap(ScreenOf(notice->content->Find("PrivacyLink")));
    app.StepSeconds(0.6f);
    ASSERT_TRUE(PassTheGate());
    EXPECT_TRUE(Has(Opened(), "/privacy.html"));

    ASSERT_TRUE(road::AcceptPrivacyNotice(app));
    Drag({900, 390}, {610, 390}, 40);
    app.StepSeconds(1.5f);
    EXPECT_NE(MenuSwipe::currentId, first);

    StartAgain();
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    app.StepSeconds(0.5f);
    EXPECT_EQ(engine::FindObjectOfType<PrivacyPolicyAlert>(), nullptr);
    const int again = MenuSwipe::currentId;
    Drag({900, 390}, {610, 390}, 40);
    app.StepSeconds(1.5f);
    EXPECT_NE(MenuSwipe::currentId, again);
}

TEST_F(AppRoad, AtNineInTheEveningTheMenuIsNightAndATapOnATilePlaysItsSound) {
    FirstStartIntoTheMenu();
    app.StepSeconds(1.0f);
    engine::PixelBuffer day = Frame();

    clock.Set(21, 0);
    StartAgain();
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    app.StepSeconds(1.5f);
    engine::PixelBuffer night = Frame();
    // The sky above the tiles and the ground below them.
    EXPECT_LT(Brightness(night, 330, 560, 950, 620), Brightness(day, 330, 560, 950, 620) - 0.15f);
    EXPECT_LT(Brightness(night, 20, 20, 400, 60), Brightness(day, 20, 20, 400, 60) - 0.1f);

    // The day/night button brings the day back.
    Tap({70, 650});
    app.StepSeconds(1.0f);
    EXPECT_GT(Brightness(Frame(), 330, 560, 950, 620), Brightness(day, 330, 560, 950, 620) - 0.05f);

    // A tap on the tile in the middle answers with the game's own sound.
    MenuSwipe* menu = MenuSwipe::instance.get();
    ASSERT_NE(menu, nullptr);
    const std::string label = menu->gamePlatforms[static_cast<size_t>(MenuSwipe::currentId)]->GameName();
    engine::AudioSystem::Current()->ClearPlayed();
    Tap({640, 390});
    bool played = false;
    for (const auto& record : engine::AudioSystem::Current()->played())
        played = played || (record.clip == "tile_" + label && record.oneShot);
    EXPECT_TRUE(played) << label;
}

TEST_F(AppRoad, TheSettingsListScrollsBehindTheGateAndItsLinksLeaveTheApp) {
    FirstStartIntoTheMenu();
    app.StepSeconds(1.0f);
    Tap({1210, 650});
    app.StepSeconds(0.6f);
    ASSERT_TRUE(PassTheGate());
    SettingsPopup* settings = SettingsPopup::instance.get();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->gameObject()->activeSelf());
    ASSERT_NE(settings->scroll.get(), nullptr);
    engine::RectTransform* rows = settings->scroll->content();
    const float top = rows->anchoredPosition().y;

    // A drag up the list brings the last rows into view.
    engine::Vector2 list = ScreenOf(settings->scroll->transform());
    Drag(list + engine::Vector2{0, -100}, list + engine::Vector2{0, 100}, 20);
    app.StepSeconds(1.0f);
    EXPECT_GT(rows->anchoredPosition().y, top + 50);

    Tap(ScreenOf(engine::GameObject::Find("Terms")->transform()));
    EXPECT_TRUE(Has(Opened(), "/terms.html"));
    Tap(ScreenOf(engine::GameObject::Find("Contact")->transform()));
    bool mail = false;
    for (const std::string& link : Opened()) mail = mail || link.rfind("mailto:", 0) == 0;
    EXPECT_TRUE(mail);

    // Shown again, the list starts at the top.
    settings->Hide();
    app.StepSeconds(0.6f);
    Tap({1210, 650});
    app.StepSeconds(0.6f);
    ASSERT_TRUE(PassTheGate());
    app.StepSeconds(0.2f);
    EXPECT_NEAR(rows->anchoredPosition().y, top, 1.0f);
}

TEST_F(AppRoad, FromTheEighthSessionAReturnFromAGameOpensTheRatePromptWhoseStoreLinkIsGated) {
    FirstStartIntoTheMenu();
    // Sessions 2 to 8: the app is started again each time.
    while (UserPreferences::Instance()->Session() < 8) {
        StartAgain();
        ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    }
    app.StepSeconds(1.0f);
    UIController* ui = UIController::instance.get();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(engine::GameObject::Find("RateButton") != nullptr);  // shown from the second session on
    EXPECT_FALSE(ui->ratePopup->gameObject()->activeSelf());

    // A game that comes with the app, then back to the menu.
    MenuSwipe* menu = MenuSwipe::instance.get();
    ASSERT_NE(menu, nullptr);
    for (int swipes = 0; swipes < 10 && menu->gamePlatforms[static_cast<size_t>(MenuSwipe::currentId)]->GameName() != "coloring"; ++swipes) {
        Drag({900, 390}, {610, 390}, 40);
        app.StepSeconds(1.5f);
    }
    // The coloring tile's idle animation shakes the cat on its own layer for a while.
    GamePlatform* coloring = menu->gamePlatforms[static_cast<size_t>(MenuSwipe::currentId)].get();
    ASSERT_EQ(coloring->GameName(), "coloring");
    engine::Animator* animator = coloring->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    bool shook = false;
    for (int i = 0; i < 60 && !shook; ++i) {
        app.StepSeconds(0.05f);
        shook = animator->layerCount() > 1 && animator->GetLayerWeight(1) == 1.0f;
    }
    EXPECT_TRUE(shook);
    Tap({640, 390});
    ASSERT_TRUE(StepUntil([] { return Scene() != "Menu"; }));
    ASSERT_TRUE(StepUntil([] { return GlobalSceneManager::instance && GlobalSceneManager::instance->loaded; }));
    app.StepSeconds(1.0f);
    app.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    app.StepSeconds(1.0f);
    ui = UIController::instance.get();
    ASSERT_NE(ui, nullptr);
    RatePopup* rate = ui->ratePopup.get();
    ASSERT_TRUE(rate->gameObject()->activeSelf());

    // Yes, then the store: past the parental gate only.
    Tap(ScreenOf(rate->content->Find("Question/Yes")));
    app.StepSeconds(0.3f);
    Tap(ScreenOf(rate->content->Find("Store/Rate")));
    app.StepSeconds(0.6f);
    EXPECT_TRUE(Opened().empty());  // nothing leaves the app before the gate is passed
    ASSERT_TRUE(PassTheGate());
    bool store = false;
    for (const std::string& link : Opened()) store = store || link.rfind("market://", 0) == 0;
    EXPECT_TRUE(store);
    EXPECT_TRUE(UserPreferences::Instance()->isRated());
}

} // namespace

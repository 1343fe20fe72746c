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
#include "engine/device/DiskSpace.h"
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
        render = engine::InstallRenderModule(app.runtime(), std::make_unique<engine::HeadlessBackend>(1280, 720));
        server.ServeContent(kData / "server");
        int port = server.Start();
        engine::Content::Configure({"", app.dataFolder() / "cache", {}});
        playroom::content::RegisterPlayroomContent({kData / "builtin", "http://127.0.0.1:" + std::to_string(port)});
        engine::DiskSpace::SetOverride(10000);
        engine::SceneManager::CreateScene("Boot");
        engine::SceneManager::LoadScene(0);
    }
    ~AppRoad() override {
        engine::DiskSpace::SetOverride(std::nullopt);
        server.Stop();
    }

    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }

    // Frames until `done`, with real time for the HTTP threads; false after 20 s.
    bool StepUntil(const std::function<bool()>& done) { return road::StepUntil(app, done, std::chrono::seconds(20)); }

    void Tap(engine::Vector2 p) { road::Tap(app, p); }

    void Drag(engine::Vector2 from, engine::Vector2 to, int steps) { road::Drag(app, from, to, steps); }

    static engine::Vector2 ScreenOf(engine::Transform* t) {
        engine::Vector3 p = t->position();
        return {p.x, p.y};
    }

    engine::PixelBuffer Frame() {
        engine::PixelBuffer frame;
        render->CaptureFrame(frame);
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
    engine::RenderSystem* render = nullptr;
    playroom_server::PlayroomServer server;
};

TEST_F(AppRoad, StartSwipeDownloadPlayAndComeBack) {
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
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

    // The back key: back in the menu, which advances one tile after a second.
    app.StepSeconds(0.5f);
    app.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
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

} // namespace

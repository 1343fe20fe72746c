// The shapes game's endless game and settings through the real app, headless and by input only:
// from the menu to the shapes tile and its main menu, the endless game until three shapes have
// fallen, the game-over menu with the score, a restart, the back key's pause menu and home; then
// the settings behind the parental gate, and the back key to the app's menu.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "content/scenes/PlayroomContent.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DiskSpace.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/framework/ui/FormManager.h"
#include "src/shapes/extragame/GameField.h"
#include "src/shapes/ui/forms/ExtraGameForm.h"
#include "src/shapes/ui/popups/GameMenuPopups.h"
#include "src/shapes/ui/popups/ParentalGatePopup.h"
#include "src/shapes/ui/popups/SettingsPopups.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/popups/PrivacyPolicyAlert.h"
#include "tests/app/e2e/RoadSupport.h"
#include "tests/support/HeadlessRuntime.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace fs = std::filesystem;

namespace {

using Game::Shapes::ParentalGatePopup;
using Game::Shapes::SettingsPopup;
using Game::Shapes::Engine::UI::FormManager;
using Game::Shapes::UI::Forms::ExtraGameForm;
using Game::Shapes::Ui::Popups::ExtraGameMenuPopup;

// Drives the shapes game in the running app with touches and key presses, and checks the result by
// reading live scene objects. The fixture starts a local content server, registers its address and
// loads the first scene; the test then walks from scene to scene, each step relying on the state
// the last one left. Forms and buttons are looked up by name and turned into screen points to tap.
// Waits for a condition poll once per frame against a real-time limit, while fixed pauses advance
// the app's own time.
const fs::path kData = PLAYROOM_CONTENT_DATA;
// Frame step in seconds for long pauses: 1.5 s takes about 30 frames.
constexpr float kCoarse = 0.05f;

class ShapesEndlessRoad : public ::testing::Test {
protected:
    ShapesEndlessRoad() {
        server.ServeContent(kData / "server");
        server.ServeLevels(kData / "server" / "levels");
        // The port is known only once the server has started, so this must come before the content
        // is registered with its address.
        int port = server.Start();
        engine::Content::Configure({"", app.dataFolder() / "cache", {}});
        playroom::content::RegisterPlayroomContent({kData / "builtin", "http://127.0.0.1:" + std::to_string(port)});
        engine::DiskSpace::SetOverride(10000);
        engine::SceneManager::CreateScene("Boot");
        engine::SceneManager::LoadScene(0);
    }
    ~ShapesEndlessRoad() override {
        // The override is static state that outlives the fixture, so it is cleared here for the
        // tests that follow. The members are destroyed after this body, so the app still exists
        // when the server stops.
        engine::DiskSpace::SetOverride(std::nullopt);
        server.Stop();
    }

    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }
    // The 90 seconds are real time, because downloads run on HTTP threads that simulated time does
    // not speed up.
    bool StepUntil(const std::function<bool()>& done) { return road::StepUntil(app, done, std::chrono::seconds(90)); }

    // Positions on an overlay canvas are already screen pixels; in the other render modes they are
    // world positions and go through the main camera. Without a canvas or a main camera the raw
    // position is returned.
    static engine::Vector2 ScreenOfUi(engine::GameObject* go) {
        engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
        const engine::Vector3 p = go->transform()->position();
        if (canvas && canvas->renderMode != engine::RenderMode::ScreenSpaceOverlay && engine::Camera::main()) {
            engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(p);
            return {s.x, s.y};
        }
        return {p.x, p.y};
    }
    void TapObject(engine::GameObject* go) { road::Tap(app, ScreenOfUi(go)); }

    // The active button of that name under the object.
    static engine::GameObject* ButtonIn(engine::Component* root, const std::string& name) {
        if (!root) return nullptr;
        // Hidden buttons are skipped, so null means either absent or inactive.
        for (engine::Button* button : root->gameObject()->GetComponentsInChildren<engine::Button>())
            if (button->gameObject()->name == name && button->gameObject()->activeInHierarchy()) return button->gameObject();
        return nullptr;
    }
    template <class T>
    static T* Open(const std::string& name) {
        // Null while there is no form manager, which lets callers poll this across scene changes.
        FormManager* manager = FormManager::Instance();
        return manager ? manager->Get<T>(name) : nullptr;
    }


    void OpenTheShapesGame() {
        ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
        road::AcceptPrivacyNotice(app);  // a fresh data folder: the first start's notice
        app.StepSeconds(1.5f, kCoarse);
        MenuSwipe* menu = MenuSwipe::instance.get();
        ASSERT_NE(menu, nullptr);
        // Stays -1 when no tile matches, which the assertion below catches before any swiping.
        int tile = -1;
        for (size_t i = 0; i < menu->gamePlatforms.size(); ++i)
            if (menu->gamePlatforms[i]->GameName() == "shapes") tile = static_cast<int>(i);
        ASSERT_GE(tile, 0);
        // Swipes one way only, 290 pixels left in 40 small moves, then pauses so the carousel can
        // settle before currentId is read again. The cap of ten ends the loop if the tile never
        // comes up.
        for (int swipes = 0; swipes < 10 && MenuSwipe::currentId != tile; ++swipes) {
            road::Drag(app, {900, 390}, {610, 390}, 40);
            app.StepSeconds(1.5f, kCoarse);
        }
        ASSERT_EQ(MenuSwipe::currentId, tile);
        road::Tap(app, {640, 390});
        app.StepSeconds(0.6f);
        road::Tap(app, {790, 178}); // the download popup's button
        ASSERT_TRUE(StepUntil([] { return Scene() == "Game_Shapes_MainMenu"; })) << "still in " << Scene();
    }

    // The fixed tap points assume this 1280x720 screen; x = 640 is its middle. Declared before the
    // server, so it is built first and destroyed last.
    engine::test::HeadlessRuntime app{[] {
        engine::RuntimeOptions options;
        options.screen.width = 1280;
        options.screen.height = 720;
        options.screen.safeArea = {0, 0, 1280, 720};
        options.echoLog = false;
        return options;
    }()};
    playroom_server::PlayroomServer server;
};

TEST_F(ShapesEndlessRoad, ThreeFallenShapesEndTheEndlessGameThenRestartHomeAndSettingsBehindTheGate) {
    OpenTheShapesGame();
    engine::GameObject* extra = nullptr;
    // The object may exist before it is active, so both are polled; the captured pointer keeps the
    // last lookup for the tap.
    ASSERT_TRUE(StepUntil([&] {
        extra = engine::GameObject::Find("Extra");
        return extra && extra->activeInHierarchy();
    }));
    TapObject(extra);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Game_Shapes_ExtraGame"; })) << "still in " << Scene();

    // Nobody catches a shape: the third one to fall ends the game.
    ExtraGameMenuPopup* menu = nullptr;
    // The same popup class also serves as the pause menu, so its presence alone is not enough.
    ASSERT_TRUE(StepUntil([&] {
        menu = Open<ExtraGameMenuPopup>("ExtraGameMenu");
        return menu && menu->IsGameOver();
    }));
    app.StepSeconds(0.6f);
    EXPECT_EQ(menu->mScoreText->text(), "0");
    EXPECT_EQ(ButtonIn(menu, "Close"), nullptr); // a game-over menu has no close button
    auto* field = engine::FindObjectOfType<Game::Shapes::ExtraGame::GameField>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->Shapes().empty());

    // The back key does not close the game-over menu; Restart does.
    app.PressKey(engine::KeyCode::Escape);
    // Leaves time for a close to finish, so that finding the menu afterwards means the key was
    // ignored.
    app.StepSeconds(0.6f);
    ASSERT_NE(Open<ExtraGameMenuPopup>("ExtraGameMenu"), nullptr);
    engine::GameObject* restart = ButtonIn(menu, "Restart");
    ASSERT_NE(restart, nullptr);
    TapObject(restart);
    // From here the old menu pointer must not be used; it is looked up again when the pause menu
    // opens.
    ASSERT_TRUE(StepUntil([&] { return Open<ExtraGameMenuPopup>("ExtraGameMenu") == nullptr; }));
    auto* screen = Open<ExtraGameForm>("ExtraGame");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Hp(), 3);
    // Reads through the field pointer found before the restart, so this relies on Restart keeping
    // the same field object.
    ASSERT_TRUE(StepUntil([&] { return !field->Shapes().empty(); }));

    // The back key pauses with the menu; home leads to the shapes main menu.
    app.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([&] {
        menu = Open<ExtraGameMenuPopup>("ExtraGameMenu");
        return menu != nullptr;
    }));
    app.StepSeconds(0.6f);
    EXPECT_FALSE(menu->IsGameOver());
    EXPECT_TRUE(field->Paused());
    engine::GameObject* home = ButtonIn(menu, "Home");
    ASSERT_NE(home, nullptr);
    TapObject(home);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Game_Shapes_MainMenu"; })) << "still in " << Scene();

    // The settings open only behind the gate's right answer.
    engine::GameObject* settings = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        settings = engine::GameObject::Find("Settings");
        return settings && settings->activeInHierarchy();
    }));
    app.StepSeconds(0.5f);
    TapObject(settings);
    ParentalGatePopup* gate = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        gate = Open<ParentalGatePopup>("ParentalGate");
        return gate != nullptr;
    }));
    app.StepSeconds(0.6f);
    const std::string question = gate->_questionText->text(); // "10 + n ="
    // For "10 + 7 =" the text after the plus is " 7 =": stoi skips the leading space and stops at
    // the next one, giving 7 and a sum of 17.
    const int sum = 10 + std::stoi(question.substr(question.find('+') + 1));
    engine::GameObject* right = nullptr;
    // The label itself is not tapped but its parent object. No match leaves the pointer null, and
    // the assertion then prints the question.
    for (const auto* slot : {&gate->_answer1Text, &gate->_answer2Text, &gate->_answer3Text})
        if ((*slot)->text() == std::to_string(sum)) right = (*slot)->transform()->parent()->gameObject();
    ASSERT_NE(right, nullptr) << question;
    TapObject(right);
    SettingsPopup* popup = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        popup = Open<SettingsPopup>("Settings");
        // Waits for the gate to be gone as well, so that it cannot take the tap meant for the
        // settings popup.
        return popup != nullptr && Open<ParentalGatePopup>("ParentalGate") == nullptr;
    }));
    app.StepSeconds(0.6f);
    engine::GameObject* close = ButtonIn(popup, "Close");
    ASSERT_NE(close, nullptr);
    TapObject(close);
    ASSERT_TRUE(StepUntil([&] { return Open<SettingsPopup>("Settings") == nullptr; }));

    app.StepFrames(3);
    // With no popup open, the key that paused the game earlier now leaves the shapes game.
    app.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
}

} // namespace

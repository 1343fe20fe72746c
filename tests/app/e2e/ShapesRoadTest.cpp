// The shapes game through the real app, headless and by input only: from the menu to the shapes
// tile, its download, the shapes main menu, "Colors" level 1, every shape of the first step
// dragged into its hole, the next step appearing, the back key's game menu home to the shapes main
// menu, and the back key to the app's menu.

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
#include "src/shapes/maingame/GameField.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/popups/PrivacyPolicyAlert.h"
#include "tests/app/e2e/RoadSupport.h"
#include "tests/support/HeadlessRuntime.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace fs = std::filesystem;

namespace {

using Game::Shapes::MainGame::GameField;
using Game::Shapes::MainGame::Hole;
using Game::Shapes::MainGame::Shape;
using Game::Shapes::MainGame::ShapeMode;

// PLAYROOM_CONTENT_DATA is a macro set by the build, so the content folder is fixed when the test
// is compiled. Both halves are used: "server" is what the local HTTP server hands out, "builtin"
// is what ships with the app.
const fs::path kData = PLAYROOM_CONTENT_DATA;
// Seconds per simulated frame in the long waits: a 1.5 s wait takes about 30 frames at this step.
constexpr float kCoarse = 0.05f;

class ShapesRoad : public ::testing::Test {
protected:
    // The order matters: the server must be running before the content is registered, because its
    // port becomes part of the registered address, and the content must be registered before the
    // first scene is loaded and the app starts asking for it.
    ShapesRoad() {
        server.ServeContent(kData / "server");
        server.ServeLevels(kData / "server" / "levels");
        int port = server.Start();
        engine::Content::Configure({"", app.dataFolder() / "cache", {}});
        playroom::content::RegisterPlayroomContent({kData / "builtin", "http://127.0.0.1:" + std::to_string(port)});
        // A fixed answer for the free space, so the download does not depend on the disk of the
        // machine running the test.
        engine::DiskSpace::SetOverride(10000);
        engine::SceneManager::CreateScene("Boot");
        engine::SceneManager::LoadScene(0);
    }
    ~ShapesRoad() override {
        // The override is global and would outlive this fixture, so it is cleared for the tests
        // that run after it in the same process.
        engine::DiskSpace::SetOverride(std::nullopt);
        server.Stop();
    }

    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }
    bool StepUntil(const std::function<bool()>& done) { return road::StepUntil(app, done, std::chrono::seconds(60)); }

    // Drops the depth and keeps the pixel position, which is what a touch needs. A main camera
    // must exist when this is called.
    static engine::Vector2 ScreenOfWorld(engine::Vector3 world) {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Overlay canvases draw in screen pixels; camera canvases in the camera's world.
    static engine::Vector2 ScreenOfUi(engine::GameObject* go) {
        engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
        const engine::Vector3 p = go->transform()->position();
        // Without a canvas or a main camera the position is taken as pixels already.
        if (canvas && canvas->renderMode != engine::RenderMode::ScreenSpaceOverlay && engine::Camera::main())
            return ScreenOfWorld(p);
        return {p.x, p.y};
    }


    // Goes through all buttons instead of looking the name up once, so an inactive button with the
    // same name does not hide the one on the screen. Null when no such button is showing, which
    // lets a wait poll it.
    static engine::GameObject* ActiveButton(const std::string& name) {
        for (engine::Button* button : engine::FindObjectsOfType<engine::Button>())
            if (button->gameObject()->name == name && button->gameObject()->activeInHierarchy()) return button->gameObject();
        return nullptr;
    }

    static GameField* Field() {
        engine::GameObject* go = engine::GameObject::Find("GameField");
        // Null while the scene has no field yet, so the caller can poll this from the first frame
        // of the scene.
        return go ? go->GetComponent<GameField>() : nullptr;
    }

    // True only at the start of a step, while every shape still flies: the first shape fixed in
    // its hole makes it false again. An empty list counts as not ready, since otherwise the loop
    // below would pass without having looked at a single shape.
    static bool StepReady(GameField* field) {
        if (field->IsStepGeneration() || field->Shapes().empty()) return false;
        for (const auto& shape : field->Shapes())
            if (!shape || shape->Mode() != ShapeMode::Fly) return false;
        return true;
    }

    // Form, size and color must all agree. The pointer is borrowed from the field's own list, so
    // it must not be kept beyond the step it was taken from.
    static Hole* HoleFor(GameField* field, const Shape& shape) {
        for (const auto& hole : field->Holes())
            if (hole && hole->FormId() == shape.FormId() && hole->SizeId() == shape.SizeId() &&
                hole->ColorId() == shape.ColorId())
                return hole.get();
        return nullptr;
    }

    // Picks the shape up where it flies and moves the finger onto its hole, frame by frame.
    void DragIntoHole(Shape* shape, Hole* hole) {
        const engine::Vector2 from = ScreenOfWorld(shape->transform()->position());
        app.TouchDown(0, from);
        // The touch gets a frame of its own, so the shape is picked up before the finger starts to
        // move.
        app.StepFrame();
        constexpr int kSteps = 16;
        for (int i = 1; i <= kSteps; ++i) {
            // The hole's position is read again in each frame, so the path still ends on the hole
            // if it moves during the drag.
            const engine::Vector2 to = ScreenOfWorld(hole->transform()->position());
            // Linear from the pick-up point: with x going from 100 to 260, step 1 is at 110, step
            // 8 at 180 and step 16 exactly at 260.
            app.TouchMove(0, from + (to - from) * (static_cast<float>(i) / kSteps));
            app.StepFrame();
            // A shape may snap before the finger reaches the hole's center; the rest of the path
            // is then pointless.
            if (shape->Mode() == ShapeMode::Fix) break;
        }
        // The finger is lifted on both ways out of the loop, so the next drag starts with no touch
        // held down.
        app.TouchUp(0, ScreenOfWorld(hole->transform()->position()));
        app.StepFrame();
    }

    // The lambda is called on the spot, because the runtime takes its options at construction,
    // before the constructor's body runs. The fixed taps and swipes in the test are pixels of this
    // 1280x720 screen, so changing the size means changing them too. Being declared before the
    // server, the app is also destroyed after it.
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

// Each stage starts from the screen the one before it left, hence the ASSERTs: after a missed
// stage the later taps would land on the wrong screen.
TEST_F(ShapesRoad, FromItsTileThroughTheFirstStepOfColorsAndBack) {
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    road::AcceptPrivacyNotice(app);  // a fresh data folder: the first start's notice
    app.StepSeconds(1.5f, kCoarse);
    MenuSwipe* menu = MenuSwipe::instance.get();
    ASSERT_NE(menu, nullptr);
    // Stays -1 when no tile carries the name, which the check after the loop reports.
    int tile = -1;
    for (size_t i = 0; i < menu->gamePlatforms.size(); ++i)
        if (menu->gamePlatforms[i]->GameName() == "shapes") tile = static_cast<int>(i);
    ASSERT_GE(tile, 0);
    // Each swipe drags 290 pixels to the left, then waits for the menu to settle before currentId
    // is read again. The limit of ten ends the loop if the menu never arrives at the tile.
    for (int swipes = 0; swipes < 10 && MenuSwipe::currentId != tile; ++swipes) {
        road::Drag(app, {900, 390}, {610, 390}, 40);
        app.StepSeconds(1.5f, kCoarse);
    }
    ASSERT_EQ(MenuSwipe::currentId, tile);
    road::Tap(app, {640, 390});
    // Time for the popup to appear; its button is tapped at a fixed position, not looked up.
    app.StepSeconds(0.6f);
    road::Tap(app, {790, 178}); // the download popup's button

    ASSERT_TRUE(StepUntil([] { return Scene() == "Game_Shapes_MainMenu"; })) << "still in " << Scene();
    engine::GameObject* colors = nullptr;
    // The scene can be active before its button is, so the button is polled as well. The lambda
    // leaves the object it found in colors for the tap below.
    ASSERT_TRUE(StepUntil([&] {
        colors = engine::GameObject::Find("Colors");
        return colors && colors->activeInHierarchy();
    }));
    road::Tap(app, ScreenOfUi(colors));
    ASSERT_TRUE(StepUntil([] { return Scene() == "Game_Shapes_MainGame"; })) << "still in " << Scene();

    GameField* field = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        // Looked up again on each poll, so the pointer kept is the one that passed the readiness
        // check.
        field = Field();
        return field && StepReady(field);
    }));
    EXPECT_EQ(field->GameType(), "Colors");
    EXPECT_EQ(field->LevelId(), 1);
    // The level server's file (twelve levels) replaced the built-in copy (eight) at start-up.
    EXPECT_EQ(field->LevelCount(), 12);
    ASSERT_EQ(field->StepId(), 1);

    // Counted once, before the first drag, so the loop makes exactly one drag for each shape of
    // this step.
    const size_t shapes = field->Shapes().size();
    for (size_t moved = 0; moved < shapes; ++moved) {
        Shape* shape = nullptr;
        // There is no break, so the last flying shape with a hole is taken. The order does not
        // matter, as each pass needs just one shape that is still free.
        for (const auto& s : field->Shapes())
            if (s && s->Mode() == ShapeMode::Fly && HoleFor(field, *s)) shape = s.get();
        ASSERT_NE(shape, nullptr) << "no shape left to drag after " << moved;
        Hole* hole = HoleFor(field, *shape);
        DragIntoHole(shape, hole);
        ASSERT_EQ(shape->Mode(), ShapeMode::Fix) << "shape " << moved << " did not snap into its hole";
        app.StepSeconds(0.3f);
    }
    // The step number alone is not enough: the new shapes may still be on their way in, and
    // StepReady waits until all of them fly.
    ASSERT_TRUE(StepUntil([&] { return field->StepId() == 2 && StepReady(field); }));

    // The back key leaves the level for the shapes main menu, through the level's game menu and its
    // home button when the screen shows one.
    app.PressKey(engine::KeyCode::Escape);
    engine::GameObject* home = nullptr;
    // Either outcome ends the wait: a Home button on the screen, or the shapes main menu already
    // reached without one.
    ASSERT_TRUE(StepUntil([&] {
        home = ActiveButton("Home");
        return home != nullptr || Scene() == "Game_Shapes_MainMenu";
    }));
    if (home) {
        app.StepSeconds(0.6f);
        // The level must stand still while its game menu is open.
        EXPECT_TRUE(field->Paused());
        road::Tap(app, ScreenOfUi(home));
    }
    ASSERT_TRUE(StepUntil([] { return Scene() == "Game_Shapes_MainMenu"; })) << "still in " << Scene();
    app.StepSeconds(0.5f);
    app.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
}

} // namespace

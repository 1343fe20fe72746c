// The small games through the real app, headless and by input only: from the menu to a small
// game's tile, its download, the game played to its finale by drags to the drop places, the hub
// moving on to the next game, and the back key to the menu.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "content/scenes/PlayroomContent.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DiskSpace.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/AnimationSystem.h"
#include "src/appstate/UserPreferences.h"
#include "src/minigames/animals/DragAnimal.h"
#include "src/minigames/lullaby/LightsOff.h"
#include "src/minigames/lullaby/LullabyController.h"
#include "src/minigames/lullaby/SheepController.h"
#include "src/minigames/lullaby/SleepAnimal.h"
#include "src/minigames/robot/DragAttachments.h"
#include "src/minigames/robot/DragPuzzleObjects.h"
#include "src/minigames/drag/PositionProperty.h"
#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/hub/FinalParticlesController.h"
#include "src/minigames/sizes/DragObjectSize.h"
#include "src/minigames/transport/ObjectsController.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"
#include "tests/app/e2e/RoadSupport.h"
#include "tests/support/HeadlessRuntime.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = PLAYROOM_CONTENT_DATA;
// Waits run in coarse frames: fewer frames to draw, the same simulated time.
constexpr float kCoarse = 0.05f;

class SmallGamesRoad : public ::testing::TestWithParam<const char*> {
protected:
    SmallGamesRoad() {
        // Animators and particles run; nothing is drawn, since the tour needs no pictures.
        app.runtime().AddSystem(std::make_unique<engine::AnimationSystem>());
        server.ServeContent(kData / "server");
        int port = server.Start();
        engine::Content::Configure({"", app.dataFolder() / "cache", {}});
        playroom::content::RegisterPlayroomContent({kData / "builtin", "http://127.0.0.1:" + std::to_string(port)});
        engine::DiskSpace::SetOverride(10000);
        engine::SceneManager::CreateScene("Boot");
        engine::SceneManager::LoadScene(0);
    }
    ~SmallGamesRoad() override {
        engine::DiskSpace::SetOverride(std::nullopt);
        server.Stop();
    }

    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }

    // Frames until `done`, with real time for the HTTP threads; false after 60 s (a sanitizer
    // build on a busy machine is slow).
    bool StepUntil(const std::function<bool()>& done) { return road::StepUntil(app, done, std::chrono::seconds(60)); }

    void Tap(engine::Vector2 p) { road::Tap(app, p); }

    void Drag(engine::Vector2 from, engine::Vector2 to, int steps) { road::Drag(app, from, to, steps); }

    static engine::Vector2 ScreenOf(engine::Vector3 world) {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // A drag in the world, from a piece to a drop place.
    void DragWorld(engine::Vector3 from, engine::Vector3 to) { Drag(ScreenOf(from), ScreenOf(to), 14); }

    static bool Ready(const engine::Component* piece) {
        auto* collider = piece->gameObject()->GetComponent<engine::Collider2D>();
        return piece->gameObject()->activeInHierarchy() && collider && collider->enabled();
    }

    // The place answering to `side`, nearest the screen's middle.
    static engine::Vector3 PlaceOf(const std::string& side) {
        for (PositionProperty* place : engine::FindObjectsOfType<PositionProperty>())
            if (place->tag == side) {
                engine::Vector3 p = place->transform()->position();
                return {p.x > 0 ? p.x * 0.3f : p.x * 0.5f, p.y, 0};
            }
        return {};
    }

    static engine::GameObject* ActiveNamed(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->activeInHierarchy() ? go : nullptr;
    }
    static engine::Vector3 WorldOf(const char* name) {
        engine::GameObject* go = ActiveNamed(name);
        return go ? go->transform()->position() : engine::Vector3{};
    }
    void TapWorld(engine::Vector3 world) { Tap(ScreenOf(world)); }
    void TapUi(engine::GameObject* button) {
        engine::Vector3 p = button->transform()->position();
        Tap({p.x, p.y});
    }

    // One move of the game shown: a ready piece dragged to its place, or a tap the game waits
    // for. False when nothing is ready yet.
    bool PlayOneMove() {
        for (DragObjectSize* piece : engine::FindObjectsOfType<DragObjectSize>())
            if (!piece->placed() && Ready(piece)) {
                DragWorld(piece->transform()->position(), piece->targetPosition());
                return true;
            }
        for (Tolvessa::DragAnimal* animal : engine::FindObjectsOfType<Tolvessa::DragAnimal>())
            if (!animal->placed() && Ready(animal)) {
                DragWorld(animal->transform()->position(), PlaceOf(DragController::Name(animal->side)));
                return true;
            }
        for (ObjectsController* objects : engine::FindObjectsOfType<ObjectsController>())
            if (DraggableObject* shown = objects->shown(); shown && Ready(shown)) {
                DragWorld(shown->transform()->position(), PlaceOf(DragController::Name(shown->dragSide)));
                return true;
            }
        for (DragPuzzleObjects* piece : engine::FindObjectsOfType<DragPuzzleObjects>())
            if (!piece->placed() && Ready(piece)) {
                DragWorld(piece->transform()->position(), piece->targetWorldPosition());
                return true;
            }
        if (!decorated)
            for (DragAttachments* attachment : engine::FindObjectsOfType<DragAttachments>())
                if (!attachment->isPasted() && Ready(attachment)) {
                    TapWorld(attachment->transform()->position());
                    decorated = true;
                    return true;
                }
        if (engine::GameObject* apply = ActiveNamed("Apply"); apply && decorated && !applied) {
            app.StepSeconds(0.4f);  // the button slides in
            TapUi(apply);
            applied = true;
            return true;
        }
        if (engine::GameObject* next = ActiveNamed("Next"); next && applied) {
            app.StepSeconds(0.4f);
            TapUi(next);
            return true;
        }
        for (Lullaby::LullabyController* room : engine::FindObjectsOfType<Lullaby::LullabyController>()) {
            if (!room->isLightOff) {
                TapWorld(WorldOf("Lamp"));
                return true;
            }
            if (!room->isCovered) {
                TapWorld(room->sleepAnimal->transform()->position());
                return true;
            }
            for (SheepController* sheep : engine::FindObjectsOfType<SheepController>())
                if (!sheep->pressed() && sheep->alpha() > 0.9f && sheep->transform()->position().x > -7.0f &&
                    sheep->transform()->position().x < 7.0f) {
                    TapWorld(sheep->transform()->position());
                    sheepTapped = sheep->pressed();
                    return sheepTapped;
                }
        }
        return false;
    }

    // One leg: from the menu to the game's finale, the next game, and back to the menu.
    void PlayLeg(const std::string& label) {
        SCOPED_TRACE(label);
        app.StepSeconds(1.5f, kCoarse);
        MenuSwipe* menu = MenuSwipe::instance.get();
        ASSERT_NE(menu, nullptr);
        int tile = -1;
        for (size_t i = 0; i < menu->gamePlatforms.size(); ++i)
            if (menu->gamePlatforms[i]->GameName() == label) tile = static_cast<int>(i);
        ASSERT_GE(tile, 0);
        // Swipe left tile by tile until the game's tile stands in the middle.
        for (int swipes = 0; swipes < 10 && MenuSwipe::currentId != tile; ++swipes) {
            Drag({900, 390}, {610, 390}, 40);
            app.StepSeconds(1.5f, kCoarse);
        }
        ASSERT_EQ(MenuSwipe::currentId, tile);

        Tap({640, 390});
        app.StepSeconds(0.6f);
        Tap({790, 178});  // the download popup's button
        ASSERT_TRUE(StepUntil([&] { return Scene() == label + "_start"; })) << "still in " << Scene();
        app.StepFrames(2);
        ChangeGames* hub = ChangeGames::instance.get();
        ASSERT_NE(hub, nullptr);
        const int first = hub->currentScene;
        ASSERT_EQ(hub->CurrentGame()->gameObject()->name, label);

        // Play by input until the finale starts (the lullaby's end: a sheep tapped).
        decorated = applied = sheepTapped = false;
        const bool lullaby = label == "lullaby";
        bool won = false;
        for (int step = 0; step < 400 && !won; ++step) {
            if (!PlayOneMove()) app.StepSeconds(0.2f, kCoarse);
            won = lullaby ? sheepTapped : FinalParticlesController::IsPlay;
        }
        ASSERT_TRUE(won) << label << " never reached its finale";
        EXPECT_TRUE(UserPreferences::Instance()->GetTutorialPass(label + "_start"));
        const int next = (first + 1) % static_cast<int>(hub->scenes.size());
        if (lullaby) {
            // The lullaby has no finale: its child moves on by the row of game buttons.
            engine::GameObject* button = ActiveNamed(("Game_" + hub->scenes[static_cast<size_t>(next)]->gameObject()->name).c_str());
            ASSERT_NE(button, nullptr);
            TapUi(button);
            app.StepFrames(2);
        } else {
            // The finale ends by itself and the hub plays the next game.
            app.StepSeconds(3.5f, kCoarse);
            EXPECT_FALSE(FinalParticlesController::IsPlay);
        }
        EXPECT_EQ(hub->currentScene, next);

        app.PressKey(engine::KeyCode::Escape);
        ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    }

    engine::test::HeadlessRuntime app{[] {
        engine::RuntimeOptions options;
        options.screen.width = 1280;
        options.screen.height = 720;
        options.screen.safeArea = {0, 0, 1280, 720};
        options.echoLog = false;
        return options;
    }()};
    playroom_server::PlayroomServer server;
    bool decorated = false;
    bool applied = false;
    bool sheepTapped = false;
};

TEST_P(SmallGamesRoad, FromItsTileToTheFinaleTheNextGameAndBack) {
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    ASSERT_TRUE(road::AcceptPrivacyNotice(app));
    PlayLeg(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tiles, SmallGamesRoad, ::testing::Values("robot", "sizes", "lullaby", "animals", "transport"),
                         [](const ::testing::TestParamInfo<const char*>& tile) { return std::string(tile.param); });

} // namespace

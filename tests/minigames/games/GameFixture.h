/*
 * Gives the game tests a running engine with a camera, touch input and a drag controller, plus
 * helpers that build a hub and act as a finger. A test calls MakeHub, hangs its games under the
 * hub object and then calls StartHub, which adds the hub component and runs the first frame. World
 * positions pass through Screen before they reach the touch input, so tests can be written in the
 * units of the scene.
 */
#pragma once
// Headless scenes for the small games: a 1280x720 screen under an orthographic camera of
// size 5 (72 pixels per unit, the origin in the middle), an event system, and touch drags in
// world units.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "src/appstate/UserPreferences.h"
#include "src/minigames/drag/DragController.h"
#include "src/minigames/drag/PositionProperty.h"
#include "src/minigames/drag/TutorialDrag.h"
#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/hub/FinalParticlesController.h"
#include "tests/support/HeadlessRuntime.h"

#include <gtest/gtest.h>

namespace minigames::test {

// The runtime takes its options when it is constructed, so they are built here for the initializer
// of the engine member.
inline engine::RuntimeOptions GameScreen() {
    engine::RuntimeOptions options;
    options.screen.width = 1280;
    options.screen.height = 720;
    options.screen.safeArea = {0, 0, 1280, 720};
    options.echoLog = false;
    return options;
}

class GameTest : public ::testing::Test {
protected:
    // 720 pixels for a view 2 * 5 units high.
    static constexpr float kPixelsPerUnit = 72.0f;

    // The engine member is already constructed when this body runs, so objects can be created
    // here. The camera must stay centred on the origin, as Screen assumes.
    GameTest() {
        engine.CreateScene("Hub");
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject::Create("Drag")->AddComponent<DragController>();
    }

    // The hub with its finale and a finger; games are added under `hub->transform()` before Start.
    engine::GameObject* MakeHub() {
        hubObject = engine::GameObject::Create("Hub");
        engine::GameObject* finale = engine::GameObject::Create("Finale");
        finale->AddComponent<FinalParticlesController>();
        engine::GameObject* finger = engine::GameObject::Create("Finger");
        fingerSprite = finger->AddComponent<engine::SpriteRenderer>();
        // Starts transparent, so a visible finger in a test means that the tutorial showed it.
        fingerSprite->color = {1, 1, 1, 0};
        auto* tutorial = finger->AddComponent<TutorialDrag>();
        tutorial->finger = finger->transform();
        tutorial->fingerSprite = fingerSprite;
        tutorial->beginOffset = {1, -1};
        tutorial->end = {4, 0};
        return hubObject;
    }
    // Needs MakeHub first, since hubObject is null until then. ChangeGames is added this late so
    // that the games are already children when it starts.
    ChangeGames* StartHub() {
        auto* hub = hubObject->AddComponent<ChangeGames>();
        engine.StepFrame();
        return hub;
    }

    // A drop place answering to `side`.
    engine::GameObject* Place(const std::string& side, engine::Vector3 at, engine::Transform* parent = nullptr,
                              engine::Vector2 size = {1.5f, 1.5f}) {
        // The object's name gets a prefix and so differs from `side`; the place answers through
        // its tag alone.
        engine::GameObject* go = engine::GameObject::Create("Place" + side, parent);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        go->AddComponent<PositionProperty>()->tag = side;
        return go;
    }

    // World (2, 1) becomes pixel (784, 432), counted from the bottom left corner.
    static engine::Vector2 Screen(engine::Vector3 world) {
        return {640 + world.x * kPixelsPerUnit, 360 + world.y * kPixelsPerUnit};
    }
    static engine::Vector2 Screen(engine::Transform* t) { return Screen(t->position()); }

    // A finger drag from world point `from` to `to` in `steps` moves.
    void Drag(engine::Vector3 from, engine::Vector3 to, int steps = 12) {
        engine::Vector2 a = Screen(from), b = Screen(to);
        engine.TouchDown(0, a);
        engine.StepFrame();
        // One frame per move, because pieces catch up with the finger by frame time. The last move
        // lands exactly on `b`, and with the press and the release a drag of 12 moves takes 14
        // frames.
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps the fraction; integer division would give 0 until the last move.
            engine.TouchMove(0, a + (b - a) * (static_cast<float>(i) / steps));
            engine.StepFrame();
        }
        engine.TouchUp(0, b);
        engine.StepFrame();
    }
    void DragTo(engine::Transform* piece, engine::Vector3 to) { Drag(piece->position(), to); }
    void TapAt(engine::Vector3 world) { engine.Tap(Screen(world)); }

    // Reads the stored flag, which can differ from the copy a running hub keeps in isPassTutorial.
    bool StoredTutorialPass() { return UserPreferences::Instance()->GetTutorialPass("Hub"); }

    // Shares its name with the namespace, which works because a name before :: is looked up only
    // among namespaces, types and templates.
    engine::test::HeadlessRuntime engine{GameScreen()};
    engine::GameObject* hubObject = nullptr;
    engine::SpriteRenderer* fingerSprite = nullptr;
};

} // namespace minigames::test

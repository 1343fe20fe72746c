/*
 * Sends screen taps through the event system to world objects with box colliders and checks the
 * exact order of the logged callbacks. The fixture builds the event system and a tagged main
 * camera before a test places its pieces, and the expected world points follow from that camera's
 * scale. Recorders write to one shared event log, which the fixture clears first so that entries
 * left by an earlier test cannot mix in.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Camera.h"
#include "tests/support/ui/UiTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// An orthographic main camera of size 5 at z = −10 on an 800×600 screen: 60 pixels per unit,
// the origin at the screen's centre.
class Physics2DRaycasterTest : public UiTest {
protected:
    Physics2DRaycasterTest() {
        EventLog().clear();
        MakeEventSystem();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    GameObject* Piece(const char* name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider2D>();
        return go;
    }
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
};

TEST_F(Physics2DRaycasterTest, WorldObjectsWithCollidersGetPointerEvents) {
    Piece("Piece", {1, 0, 0})->AddComponent<ClickRecorder>();
    StepFrame();
    Tap({460, 300}); // world (1, 0)
    Tap({300, 300}); // world (−1.67, 0): nothing there
    EXPECT_THAT(EventLog(), ElementsAre("Piece:down", "Piece:up", "Piece:click"));
}

TEST_F(Physics2DRaycasterTest, NearerColliderPlaneWinsAndUiComesFirst) {
    Piece("Far", {0, 0, 5})->AddComponent<ClickRecorder>();
    Piece("Near", {0, 0, -2})->AddComponent<ClickRecorder>();
    // The camera looks along +z from −10, so Near is 8 units away and Far 15. Far was created
    // first, so creation order alone would pick the wrong winner.
    StepFrame();
    Tap({400, 300});
    Canvas* canvas = MakeCanvas();
    MakeImage("Button", canvas->transform(), {400, 300}, {50, 50})->gameObject()->AddComponent<ClickRecorder>();
    Tap({400, 300});
    EXPECT_THAT(EventLog(), ElementsAre("Near:down", "Near:up", "Near:click", "Button:down", "Button:up", "Button:click"));
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

class MouseRecorder : public Behaviour {
public:
    void OnMouseDown() override { LogEvent(this, "mousedown"); }
    void OnMouseDrag() override { LogEvent(this, "mousedrag"); }
    void OnMouseUp() override { LogEvent(this, "mouseup"); }
};

TEST_F(Physics2DRaycasterTest, ColliderPressCallbacksComeFromInputEvenWithTheEventSystemOff) {
    Piece("Mixer", {0, 0, 0})->AddComponent<MouseRecorder>();
    EventSystem::current()->SetEnabled(false);
    StepFrame();
    engine.MouseDown({400, 300});
    StepFrame();
    StepFrame();
    // The release is at world x = (600 − 400) / 60 = 3.33, well off the collider, yet mouseup
    // still goes to the object that was pressed. The three frames give one entry apiece: pressed,
    // held, released.
    engine.MouseUp({600, 300});
    StepFrame();
    EXPECT_THAT(EventLog(), ElementsAre("Mixer:mousedown", "Mixer:mousedrag", "Mixer:mouseup"));
}

} // namespace
} // namespace engine::test

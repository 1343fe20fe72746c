// Presses on colliders straight from input: down, drag while held, up to the pressed object.

#include <gtest/gtest.h>

#include "engine/physics/MouseColliderEvents.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

class PressRecorder : public Behaviour {
public:
    int down = 0, drag = 0, up = 0;
    void OnMouseDown() override { ++down; }
    void OnMouseDrag() override { ++drag; }
    void OnMouseUp() override { ++up; }
};

class MouseColliderEventsTest : public PhysicsTest {
protected:
    MouseColliderEventsTest() {
        // One world unit per screen pixel, looking along +z.
        MouseColliderEvents::SetScreenRay([](Vector2 p, Ray& ray) {
            ray = Ray(Vector3(p.x, p.y, -10), Vector3(0, 0, 1));
            return true;
        });
    }
};

TEST_F(MouseColliderEventsTest, PressDragAndReleaseGoToThePressedCollidersObject) {
    auto* mixer = MakeStaticBox("ConcreteMixerCar", {5, 5}, {2, 2});
    auto* onMixer = mixer->gameObject()->AddComponent<PressRecorder>();
    onMixer->SetEnabled(false); // presses reach switched-off components too

    engine.MouseDown({5.5f, 5.5f});
    StepFrame();
    EXPECT_EQ(onMixer->down, 1);
    StepFrames(3);
    EXPECT_EQ(onMixer->drag, 3);
    engine.MouseUp({50, 50}); // released elsewhere: still its up
    StepFrame();
    EXPECT_EQ(onMixer->up, 1);
    EXPECT_EQ(onMixer->down, 1);
}

TEST_F(MouseColliderEventsTest, PressesOffCollidersOrOnIgnoreRaycastSendNothing) {
    auto* box = MakeStaticBox("Box", {5, 5}, {2, 2});
    auto* onBox = box->gameObject()->AddComponent<PressRecorder>();
    engine.MouseDown({9, 9});
    StepFrame();
    engine.MouseUp({5, 5});
    StepFrame();
    box->gameObject()->layer = 2;
    engine.MouseDown({5, 5});
    StepFrame();
    engine.MouseUp({5, 5});
    StepFrame();
    EXPECT_EQ(onBox->down + onBox->drag + onBox->up, 0);
}

} // namespace
} // namespace engine::test

/*
 * Checks dragging loose objects with a finger, driven by simulated touches. A press is given in
 * screen coordinates, picks up a tagged crate through a spring joint and turns the car's own touch
 * handling off until the release. The tests cover the whole drag, an object without the tag, the
 * finish event that ends dragging for good, and the loop, which refuses entry during a drag. A
 * frame must pass after each touch before its effect can be read.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Camera.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/track/DragableObjects.h"
#include "src/cars/track/LoopScript.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class DragableObjectsTest : public CarsTest {
protected:
    // The camera is tagged MainCamera and looks straight at the track: with its centre at y = 3
    // and a half height of 6 it shows y from -3 to 9, which covers the drag target at y = 5. The
    // car stands at x = -8, well away from the crates at x = 3.
    DragableObjectsTest() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 3, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 6;
        MakeRoad(-200, 400);
        car = MakeCar({-8, 0});
        wheel = car->GetComponent<core::CarWheel>();
        drag = GameObject::Create("FreeObjects")->AddComponent<track::DragableObjects>();
        StepFrames(10);
    }

    // The tag decides whether the crate may be dragged, so both the accepted and the refused case
    // are built here with the same size and mass.
    static GameObject* Crate(const char* tag, Vector2 at) {
        GameObject* crate = GameObject::Create("Crate");
        crate->tag = tag;
        crate->transform()->SetPosition({at.x, at.y, 0});
        crate->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        crate->AddComponent<engine::Rigidbody2D>()->SetMass(0.3f);
        return crate;
    }

    // Touches are sent in screen pixels, so tests name a world point and convert it with the same
    // camera that shows the scene.
    Vector2 ScreenOf(Vector2 world) const {
        const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }

    engine::Camera* camera = nullptr;
    GameObject* car = nullptr;
    core::CarWheel* wheel = nullptr;
    track::DragableObjects* drag = nullptr;
};

TEST_F(DragableObjectsTest, APressOnALooseObjectHangsItOnTheFingerUntilRelease) {
    GameObject* crate = Crate("Dragable", {3, 0.5f});
    StepFrames(20); // resting on the road
    engine.TouchDown(0, ScreenOf({3, 0.5f}));
    StepFrame();
    ASSERT_TRUE(drag->isDragging);
    EXPECT_EQ(track::DragableObjects::instance.get(), drag);
    // The joint is the visible sign of a hold: present while dragging, gone after the release.
    EXPECT_NE(crate->GetComponent<engine::TargetJoint2D>(), nullptr);
    EXPECT_FALSE(wheel->isInteractive) << "the car leaves the finger to the object";
    // Continuous detection keeps a crate pulled fast by the finger from passing through thin
    // colliders between two physics steps.
    EXPECT_EQ(crate->GetComponent<engine::Rigidbody2D>()->collisionDetectionMode(),
              engine::CollisionDetectionMode2D::Continuous);

    // The finger moves up and to the right; the spring pulls the crate after it.
    engine.TouchMove(0, ScreenOf({5, 5}));
    // The spring needs time to catch up, hence 90 frames and a tolerance of half a unit instead of
    // an exact position.
    StepFrames(90);
    const Vector3 held = crate->transform()->position();
    EXPECT_NEAR(held.x, 5, 0.5f);
    EXPECT_NEAR(held.y, 5, 0.5f);

    engine.TouchUp(0, ScreenOf({5, 5}));
    // Two frames leave room for handling the release and for the joint's removal to finish.
    StepFrames(2);
    EXPECT_FALSE(drag->isDragging);
    EXPECT_TRUE(wheel->isInteractive);
    EXPECT_EQ(crate->GetComponent<engine::TargetJoint2D>(), nullptr);
    StepFrames(60);
    // A crate one unit high rests with its centre about half a unit above the road, so below 1.5
    // means it has come down from 5.
    EXPECT_LT(crate->transform()->position().y, 1.5f) << "let go, it falls";
}

TEST_F(DragableObjectsTest, OnlyObjectsTaggedForDraggingArePickedUp) {
    GameObject* post = Crate("Untagged", {3, 0.5f});
    StepFrames(20);
    engine.TouchDown(0, ScreenOf({3, 0.5f}));
    StepFrame();
    EXPECT_FALSE(drag->isDragging);
    EXPECT_EQ(post->GetComponent<engine::TargetJoint2D>(), nullptr);
    EXPECT_TRUE(wheel->isInteractive);
    // A release without a drag before it must change nothing either: the car stays interactive.
    engine.TouchUp(0, ScreenOf({3, 0.5f}));
    StepFrames(2);
    EXPECT_FALSE(drag->isDragging);
    EXPECT_TRUE(wheel->isInteractive);
}

TEST_F(DragableObjectsTest, TheFinishLetsGoAndSwitchesTheDragOff) {
    GameObject* crate = Crate("Dragable", {3, 0.5f});
    StepFrames(20);
    engine.TouchDown(0, ScreenOf({3, 0.5f}));
    StepFrame();
    ASSERT_TRUE(drag->isDragging);

    // The finish arrives while the finger is still down, so the drag must end without a release.
    race::EndOfRace::disableComponents.Raise();
    StepFrame();
    EXPECT_FALSE(drag->isDragging);
    EXPECT_FALSE(drag->enabled());
    EXPECT_TRUE(wheel->isInteractive);
    EXPECT_EQ(crate->GetComponent<engine::TargetJoint2D>(), nullptr);

    // The finger is lifted first, so that the touch after it counts as a new press and not as the
    // old one going on.
    engine.TouchUp(0, ScreenOf({3, 0.5f}));
    StepFrames(2);
    engine.TouchDown(0, ScreenOf({3, 0.5f}));
    StepFrame();
    EXPECT_FALSE(drag->isDragging) << "no new drag after the finish";
}

TEST_F(DragableObjectsTest, ALoopIsNotEnteredWhileAnObjectIsDragged) {
    GameObject* loopObject = GameObject::Create("Loop");
    auto* first = GameObject::Create("Climb", loopObject->transform())->AddComponent<engine::BoxCollider2D>();
    // Starts disabled, so that an enabled collider later proves the loop was entered.
    first->SetEnabled(false);
    auto* loop = loopObject->AddComponent<track::LoopScript>();
    loop->firstPc = first;
    Crate("Dragable", {3, 0.5f});
    StepFrames(20);
    engine.TouchDown(0, ScreenOf({3, 0.5f}));
    StepFrame();
    ASSERT_TRUE(drag->isDragging);

    // Entry is refused as a whole: neither the loop flag nor its first collider may change.
    loop->EnterLoop();
    EXPECT_FALSE(loop->_inLoop);
    EXPECT_FALSE(first->enabled());
    EXPECT_TRUE(car->GetComponent<core::CarWheel>()->enabled());

    engine.TouchUp(0, ScreenOf({3, 0.5f}));
    StepFrames(2);
    // The same call succeeds once the crate is let go, which shows that the drag alone had blocked
    // it.
    loop->EnterLoop();
    EXPECT_TRUE(loop->_inLoop);
    EXPECT_TRUE(first->enabled());
}

} // namespace
} // namespace cars::test

// Shapes, holes, the touch manager and the shape pool in small headless scenes: the mode machine,
// snapping and returning, one finger at a time, pause, wall bounces and pooled reuse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "src/framework/audio/AudioManager.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/maingame/Hole.h"
#include "src/shapes/maingame/HoleEditor.h"
#include "src/shapes/maingame/ObjectPool.h"
#include "src/shapes/maingame/Shape.h"
#include "src/shapes/maingame/TouchManager.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Game::Shapes::MainGame;
using Game::Shapes::Common::ObjectPool;
using Game::Shapes::Common::PrefabContainer;
using Game::Shapes::Engine::Audio::AudioManager;
using Game::Shapes::Engine::Common::IoC;
using Game::Shapes::Input::TouchManager;

constexpr float kPixelsPerUnit = 72; // 720 pixels over an orthographic size of 5

// Turns a world point into pixels on a 1280 by 720 screen with the origin in its middle: (2, 1)
// becomes (640 + 144, 360 + 72) = (784, 432).
engine::Vector2 Screen(engine::Vector3 world) { return {640 + world.x * kPixelsPerUnit, 360 + world.y * kPixelsPerUnit}; }

class ShapesInPlayTest : public engine::test::EngineTest {
protected:
    // The touch manager is given its camera and layer mask by hand. Bit 8 is the layer that
    // MakeShape uses, so holes on layer 10 and the wall on layer 9 are not picked up by a touch.
    ShapesInPlayTest() {
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        IoC::Init();
        sfx = engine::GameObject::Create("Sfx")->AddComponent<AudioManager>();
        IoC::AddInstance(sfx, "Sfx");
        touches = engine::GameObject::Create("Touches")->AddComponent<TouchManager>();
        touches->mCamera = camera;
        touches->mLayerMask = 1u << 8;
    }

    // The default speed of 0 matters: a flying shape then stays where it was put, so tests can
    // touch it at a known point and compare where it returns to.
    Shape* MakeShape(engine::Vector3 at, const std::string& color = "red", float speed = 0) {
        engine::GameObject* go = engine::GameObject::Create("circle");
        go->tag = Shape::Tag;
        go->layer = 8;
        go->transform()->SetPosition(at);
        auto* renderer = go->AddComponent<engine::SpriteRenderer>();
        auto* group = go->AddComponent<engine::SortingGroup>();
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        body->SetGravityScale(0);
        // Rotation is frozen so that a collision can change where the shape goes but does not turn
        // it.
        body->SetFreezeRotation(true);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.6f);
        auto* shape = go->AddComponent<Shape>();
        shape->mSpriteRenderer = renderer;
        shape->mSortingGroup = group;
        shape->mRigidbody2d = body;
        shape->Expose();
        shape->SetFormId("circle");
        shape->SetSizeId("small");
        shape->SetColorId(color);
        shape->SetSpeed(speed);
        shape->SetScale(1);
        return shape;
    }

    // Form and size are the same as in MakeShape, so the colour alone decides whether the two fit
    // together.
    Hole* MakeHole(engine::Vector3 at, const std::string& color = "red") {
        engine::GameObject* go = engine::GameObject::Create("circle-hole");
        go->tag = Hole::Tag;
        go->layer = 10;
        go->transform()->SetPosition(at);
        auto* renderer = go->AddComponent<engine::SpriteRenderer>();
        auto* group = go->AddComponent<engine::SortingGroup>();
        auto* collider = go->AddComponent<engine::CircleCollider2D>();
        collider->SetRadius(0.6f);
        auto* hole = go->AddComponent<Hole>();
        hole->mSpriteRenderer = renderer;
        hole->mSortingGroup = group;
        hole->mCollider = collider;
        hole->SetFormId("circle");
        hole->SetSizeId("small");
        hole->SetColorId(color);
        hole->SetScale(1);
        return hole;
    }

    // A shape ready to be picked up.
    Shape* FlyingShape(engine::Vector3 at, const std::string& color = "red") {
        Shape* shape = MakeShape(at, color);
        shape->Fly();
        return shape;
    }

    // Presses, then moves in equal parts with a frame after each, so that the shape can follow.
    // From x = -3 to 2 in 8 steps it advances 0.625 a frame. The finger stays down at the end, and
    // Lift has to follow if the test wants a release.
    void Drag(int finger, engine::Vector3 from, engine::Vector3 to, int steps = 8) {
        engine.TouchDown(finger, Screen(from));
        StepFrame();
        for (int i = 1; i <= steps; ++i) {
            engine.TouchMove(finger, Screen(from + (to - from) * (static_cast<float>(i) / steps)));
            StepFrame();
        }
    }

    // A lifted touch is still listed in the frame it ends; the shape hears of it in the next one.
    void Lift(int finger, engine::Vector3 at) {
        engine.TouchUp(finger, Screen(at));
        StepFrames(2);
    }

    engine::Camera* camera = nullptr;
    AudioManager* sfx = nullptr;
    TouchManager* touches = nullptr;
};

TEST_F(ShapesInPlayTest, AShapeSnapsOnlyIntoAHoleOfItsFormSizeAndColour) {
    struct Case {
        const char* holeColor;
        engine::Vector3 dropOffset;
        bool snaps;
    };
    // An offset of (0.05, 0.05) is about 0.07 from the centre and snaps. An offset of 0.3 is still
    // within the hole's radius of 0.6 but does not, so overlapping the hole is not enough.
    const Case cases[] = {
        {"red", {0.05f, 0.05f, 0}, true},
        {"blue", {0, 0, 0}, false},
        {"red", {0.3f, 0, 0}, false}, // inside the hole, outside the snap range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holeColor);
        Shape* shape = FlyingShape({-3, -2, 0});
        Hole* hole = MakeHole({2, 1, 1}, c.holeColor);
        int fixing = 0;
        // The comparison adds 1 only for the hole of this round, so a snap to a different one
        // would not be counted.
        shape->FixingEvent().Add([&](Shape*, Hole* h) { fixing += h == hole; });
        Drag(0, {-3, -2, 0}, engine::Vector3{2, 1, 0} + c.dropOffset);
        Lift(0, engine::Vector3{2, 1, 0} + c.dropOffset);
        if (c.snaps) {
            EXPECT_EQ(shape->Mode(), ShapeMode::Fix);
            EXPECT_EQ(fixing, 1);
            int fixed = 0;
            // The listener can be added after the lift because the snap is still moving. Its end
            // is reported within the next 0.25 s.
            shape->FixedEvent().Add([&](Shape*) { ++fixed; });
            StepSeconds(0.25f);
            EXPECT_EQ(fixed, 1);
            EXPECT_EQ(shape->Mode(), ShapeMode::None);
            EXPECT_NEAR(shape->transform()->position().x, 2, 1e-3);
            EXPECT_NEAR(shape->transform()->position().y, 1, 1e-3);
        } else {
            EXPECT_EQ(fixing, 0);
            // The drop point lies far from where the drag began, so the shape travels back and
            // does not jump.
            EXPECT_EQ(shape->Mode(), ShapeMode::Return);
        }
        engine::Object::Destroy(shape->gameObject());
        engine::Object::Destroy(hole->gameObject());
        // Time passes so that the destroyed pieces are gone before the next round uses the same
        // places.
        StepSeconds(0.6f);
    }
}

TEST_F(ShapesInPlayTest, ALetGoShapeFliesBackOrJumpsBackWhenClose) {
    struct Case {
        float distance;
        bool atOnce;
    };
    // A drag of 0.2 ends near enough to the start for the shape to be put back at once, while 1.5
    // needs a visible way back.
    for (const Case c : {Case{0.2f, true}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.distance);
        // The counter goes on rising through both rounds, so each round compares with its own
        // starting value.
        const int played = sfx->StartedCount();
        Shape* shape = FlyingShape({0, 0, 0});
        // 2205 samples at 22050 a second make a sound of 0.1 s.
        shape->mAudioClip = engine::AudioClip::Create("return", 1, 22050, std::vector<float>(2205, 0.1f));
        Drag(0, {0, 0, 0}, {c.distance, 0, 0});
        Lift(0, {c.distance, 0, 0});
        EXPECT_EQ(sfx->StartedCount(), played + 1) << "the return sound";
        if (c.atOnce) {
            EXPECT_EQ(shape->Mode(), ShapeMode::Fly);
            EXPECT_NEAR(shape->transform()->position().x, 0, 1e-4);
        } else {
            EXPECT_EQ(shape->Mode(), ShapeMode::Return);
            // A quarter of a second into the return the shape must still be on its way. Another
            // 0.3 s is enough for it to arrive and fly again.
            StepSeconds(0.25f);
            EXPECT_GT(shape->transform()->position().x, 0.01f);
            StepSeconds(0.3f);
            EXPECT_EQ(shape->Mode(), ShapeMode::Fly);
            EXPECT_NEAR(shape->transform()->position().x, 0, 1e-3);
        }
        EXPECT_EQ(shape->DefaultOrder(), 0);
        engine::Object::Destroy(shape->gameObject());
        StepSeconds(0.5f); // the sound ends

    }
}

TEST_F(ShapesInPlayTest, OnlyTheFirstFingerDragsAndItsLiftLetsGo) {
    Shape* first = FlyingShape({-2, 0, 0});
    Shape* second = FlyingShape({2, 0, 0});
    // No Lift follows, so finger 0 still holds the first shape when finger 1 comes down.
    Drag(0, {-2, 0, 0}, {-2, 1, 0}, 4);
    ASSERT_EQ(first->Mode(), ShapeMode::Drag);
    engine.TouchDown(1, Screen({2, 0, 0}));
    StepFrame();
    engine.TouchMove(1, Screen({2, 2, 0}));
    StepFrame();
    // The second shape has speed 0, so a change in its height could come only from the second
    // finger.
    EXPECT_EQ(second->Mode(), ShapeMode::Fly);
    EXPECT_NEAR(second->transform()->position().y, 0, 1e-4);
    EXPECT_EQ(touches->ActiveFingerId(), 0);
    Lift(0, {-2, 1, 0});
    EXPECT_EQ(first->Mode(), ShapeMode::Return);
    // Letting go clears both the held piece and the finger, which leaves the manager ready for a
    // new touch.
    EXPECT_EQ(touches->ActiveEntity(), nullptr);
    EXPECT_EQ(touches->ActiveFingerId(), TouchManager::kNoFinger);
}

TEST_F(ShapesInPlayTest, TheMouseDragsAsItsOwnFinger) {
    // With this switched off the mouse is not also reported as a touch, so the drag can come only
    // from the mouse path.
    engine::Input::SetMouseProducesTouch(false);
    Shape* shape = FlyingShape({0, 0, 0});
    engine.MouseDown(Screen({0, 0, 0}));
    StepFrame();
    EXPECT_EQ(shape->Mode(), ShapeMode::Drag);
    EXPECT_EQ(touches->ActiveFingerId(), TouchManager::kMouseFinger);
    engine::InputInjector::MouseMove(Screen({2, 0, 0}));
    StepFrame();
    EXPECT_NEAR(shape->transform()->position().x, 2, 1e-3);
    engine.MouseUp(Screen({2, 0, 0}));
    // One frame is enough for the mouse button, whereas Lift needs two for a touch.
    StepFrame();
    EXPECT_EQ(shape->Mode(), ShapeMode::Return);
    // The setting is static and outlives this test, so it is put back. The checks above are all
    // EXPECT, so a failed one does not skip this line.
    engine::Input::SetMouseProducesTouch(true);
}

TEST_F(ShapesInPlayTest, WhilePausedTouchesAreIgnoredAndADraggedShapeStays) {
    Shape* shape = FlyingShape({0, 0, 0});
    Drag(0, {0, 0, 0}, {1, 0, 0}, 4);
    ASSERT_EQ(shape->Mode(), ShapeMode::Drag);
    touches->isPause = true;
    // The finger moves on while the game is paused. The shape stays at 1, but the new place is not
    // forgotten: the first frame after the pause takes it straight to 3.
    engine.TouchMove(0, Screen({3, 0, 0}));
    StepFrames(3);
    EXPECT_NEAR(shape->transform()->position().x, 1, 1e-3);
    touches->isPause = false;
    StepFrame();
    EXPECT_NEAR(shape->transform()->position().x, 3, 1e-3);
}

TEST_F(ShapesInPlayTest, AFlyingShapeTurnsBackAtAWall) {
    engine::GameObject* wall = engine::GameObject::Create("Right");
    wall->transform()->SetPosition({3, 0, 0});
    wall->layer = 9;
    // The box is 1 wide around x = 3, so its near face is at 2.5. A shape of radius 0.6 before
    // scaling meets it near x = 1.9, in under a second at speed 2.
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({1, 20});
    Shape* shape = MakeShape({0, 0, 0}, "red", 2);
    shape->SetDirection({1, 0});
    shape->Fly();
    StepSeconds(2);
    EXPECT_LT(shape->Direction().x, 0);
    // Direction alone could change while the body stayed at the wall, so the test also checks that
    // the shape really moves away.
    const float x = shape->transform()->position().x;
    StepSeconds(0.5f);
    EXPECT_LT(shape->transform()->position().x, x);
}

TEST_F(ShapesInPlayTest, AppearFlyAndDisappearStartOnlyFromTheirModes) {
    Shape* shape = MakeShape({0, 0, 0}, "red", 0.5f);
    shape->Disappear();
    // Shrinking is over after 0.6 s and leaves the mode at None, from which Appear is allowed to
    // start.
    StepSeconds(0.6f);
    ASSERT_EQ(shape->Mode(), ShapeMode::None);
    EXPECT_TRUE(shape->Appear());
    EXPECT_FALSE(shape->Appear()) << "already appearing";
    // Fly is refused while the shape is appearing and accepted below, once that has ended and the
    // mode is None again.
    EXPECT_FALSE(shape->Fly()) << "only from None";
    EXPECT_EQ(shape->DefaultOrder(), 10) << "an appearing shape is drawn over the field";
    int appeared = 0;
    shape->AppearEvent().Add([&](Shape*) { ++appeared; });
    StepSeconds(0.6f);
    EXPECT_EQ(appeared, 1);
    EXPECT_TRUE(shape->Fly());
    // Pointer calls in other modes do nothing.
    shape->Disappear();
    // The shape is already shrinking, so a press must not turn this into a drag.
    shape->OnPointerDown(Screen({0, 0, 0}));
    EXPECT_EQ(shape->Mode(), ShapeMode::Disappear);
    EXPECT_FALSE(shape->Disappear());
}

TEST_F(ShapesInPlayTest, AShapeSnappingIntoAFlyingHoleStopsIt) {
    Hole* hole = MakeHole({1, 0, 1});
    hole->SetSpeed(0.5f);
    hole->SetDirection({0, 1});
    hole->Fly();
    Shape* shape = FlyingShape({-2, 0, 0});
    ASSERT_TRUE(shape->FixTo(hole, 0.2f));
    EXPECT_FALSE(shape->FixTo(hole, 0.2f)) << "already fixing";
    // The hole stops as soon as the shape begins to move in. If it went on flying, the shape would
    // have to chase a moving target.
    EXPECT_EQ(hole->Mode(), HoleMode::None);
    const float y = hole->transform()->position().y;
    // This is longer than the 0.2 s given to FixTo, so the shape has arrived when the positions
    // are compared.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(hole->transform()->position().y, y);
    EXPECT_NEAR(shape->transform()->position().x, 1, 1e-3);
}

TEST_F(ShapesInPlayTest, HoleSpeedDecidesFlightAndDrawOrder) {
    // One hole without speed and one with very little, to show that any speed above zero counts as
    // moving.
    for (float speed : {0.0f, 0.02f}) {
        SCOPED_TRACE(speed);
        Hole* hole = MakeHole({0, 0, 1});
        hole->SetRenderOrder(3);
        hole->SetSpeed(speed);
        hole->SetDirection({1, 0});
        hole->Appear();
        StepSeconds(0.6f);
        // Fly answers true for speed 0 as well, so its result does not say that the hole will
        // move.
        ASSERT_TRUE(hole->Fly());
        StepSeconds(1);
        // A moving hole is drawn 10 places higher, so order 3 becomes 13, while a still one keeps
        // its 3.
        EXPECT_EQ(hole->RenderOrder(), speed > 0 ? 13 : 3);
        // In one second at speed 0.02 the hole covers about 0.02, which is past the limit of 0.01.
        EXPECT_EQ(hole->transform()->position().x > 0.01f, speed > 0);
        engine::Object::Destroy(hole->gameObject());
        StepFrame();
    }
}

TEST_F(ShapesInPlayTest, DisappearingTwiceStartsOneShrinkAndOneSound) {
    Hole* hole = MakeHole({0, 0, 1});
    hole->mAudioClip = engine::AudioClip::Create("gone", 1, 22050, std::vector<float>(2205, 0.1f));
    int gone = 0;
    hole->DisappearEvent().Add([&](Hole*) { ++gone; });
    EXPECT_TRUE(hole->Disappear());
    // The second call is refused while the first shrink is running, so neither the sound nor the
    // event comes twice.
    EXPECT_FALSE(hole->Disappear());
    EXPECT_EQ(sfx->StartedCount(), 1);
    StepSeconds(0.6f);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(hole->Mode(), HoleMode::None);
}

TEST_F(ShapesInPlayTest, ScaleFollowsTheScreenShape) {
    Shape* shape = MakeShape({0, 0, 0});
    camera->SetAspect(16.0f / 9.0f);
    shape->SetScale(1);
    // A 16:9 view enlarges the given scale by 1.16 and a 4:3 view divides it by the same number,
    // so 1 becomes about 0.862. The test calls SetScale again after each change of aspect.
    EXPECT_NEAR(shape->Scale(), 1.16f, 1e-4);
    camera->SetAspect(4.0f / 3.0f);
    shape->SetScale(1);
    EXPECT_NEAR(shape->Scale(), 1 / 1.16f, 1e-4);
    EXPECT_NEAR(shape->LocalScale(), 1 / 1.16f, 1e-4);
}

TEST_F(ShapesInPlayTest, ThePoolFindsTemplatesInAnyCaseAndReusesFreedObjects) {
    engine::GameObject* prefab = engine::GameObject::CreateTemplate("Circle");
    prefab->AddComponent<Hole>();
    auto* prefabs = engine::Object::New<PrefabContainer>();
    prefabs->_items.push_back(prefab);
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<ObjectPool>();
    pool->mPrefabs = prefabs;

    engine::GameObject* first = pool->Allocate("circle");
    ASSERT_NE(first, nullptr);
    // The object carries the name that was asked for and not the template's "Circle".
    EXPECT_EQ(first->name, "circle");
    // A form without a template gives null and no substitute, so callers have to check.
    EXPECT_EQ(pool->Allocate("square"), nullptr);
    pool->Free(first);
    // A freed object is switched off, marked as disposed and kept waiting under its name. The next
    // Allocate hands out the same object with the mark taken off again.
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(first->GetComponent<Hole>()->Disposed());
    EXPECT_EQ(pool->WaitingCount("circle"), 1);
    EXPECT_EQ(pool->Allocate("circle"), first);
    EXPECT_FALSE(first->GetComponent<Hole>()->Disposed());

    engine::GameObject* stranger = engine::GameObject::Create("circle");
    auto* strangerHole = stranger->AddComponent<Hole>();
    // The name matches one of the pool's forms, but this object did not come from the pool, so
    // Free leaves it as it is.
    pool->Free(stranger);
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_FALSE(strangerHole->Disposed());
}

TEST_F(ShapesInPlayTest, TheLayoutAidKeepsWorldAndAnchorPositionsInStep) {
    engine::GameObject* go = engine::GameObject::Create("Layout");
    auto* editor = go->AddComponent<HoleEditor>();
    editor->Anchor = Game::Shapes::Data::EntityAnchor::TopLeft;
    const engine::Vector2 topLeft = editor->Anchors()[0];
    EXPECT_NEAR(topLeft.y, 5, 1e-4);
    // Moving the object makes the anchor position follow: 1 to the right of the corner and 2 below
    // it give (1, -2).
    go->transform()->SetPosition({topLeft.x + 1, topLeft.y - 2, 0});
    StepFrame();
    EXPECT_NEAR(editor->AnchorPosition.x, 1, 1e-4);
    EXPECT_NEAR(editor->AnchorPosition.y, -2, 1e-4);
    // Now the other side is changed, and the object follows: with the corner at y = 5 it ends at y
    // = 4. Each change gets a frame of its own, so it is clear which value leads.
    editor->AnchorPosition = {3, -1};
    StepFrame();
    EXPECT_NEAR(go->transform()->position().x, topLeft.x + 3, 1e-4);
    EXPECT_NEAR(go->transform()->position().y, topLeft.y - 1, 1e-4);
    // An anchor past the last stands for the centre.
    editor->Anchor = Game::Shapes::Data::EntityAnchor::Count;
    // The camera stands over the origin, so an offset from the centre is the same as the world
    // position.
    editor->AnchorPosition = {0.5f, 0};
    StepFrame();
    EXPECT_NEAR(go->transform()->position().x, 0.5f, 1e-4);
    EXPECT_NEAR(go->transform()->position().y, 0, 1e-4);
}

} // namespace

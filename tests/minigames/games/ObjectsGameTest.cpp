/*
 * Simulated finger drags and stepped engine time take a minigame of sorting objects to two sides
 * from its first object to its finale. Build puts together the hub, the game, its objects and an
 * effect pool, starts the hub last and returns the controller. The tests then ask the controller
 * which object is shown, drag it, step time and compare positions, tutorial state and the finale
 * flag. The asserted waits are part of the checks, so changing a duration in the game can fail a
 * test here.
 */
#include "src/minigames/drag/PoolObject.h"
#include "src/minigames/transport/MoveTransport.h"
#include "src/minigames/transport/ObjectsController.h"
#include "tests/minigames/games/GameFixture.h"

namespace minigames::test {
namespace {

// Each test calls Build before it uses the hub or the controller, because hub stays null until
// Build has run.
class ObjectsGame : public GameTest {
protected:
    // Three objects: two go left, one right; with `transport` the right one is a vehicle.
    ObjectsController* Build(bool transport, bool fixedLast = false) {
        // MakeHub has to come first: the game object below is parented to hubObject.
        MakeHub();
        engine::GameObject* game = engine::GameObject::Create("Objects", hubObject->transform());
        auto* controller = game->AddComponent<ObjectsController>();
        controller->isFixedFinalObject = fixedLast;
        // The two side places stand at x -4.5 and 4.5. The correct drops in the tests, at x 4.0,
        // -4.0 and 3.2, end within 1.5 of one of these centres.
        Place("Left", {-4.5f, 0, 0}, game->transform(), {3, 6});
        Place("Right", {4.5f, 0, 0}, game->transform(), {3, 6});
        engine::GameObject* holder = engine::GameObject::Create("Objects", game->transform());
        controller->draggableObjects = holder->transform();
        for (int i = 0; i < 3; ++i) {
            const bool right = i == 2;
            engine::GameObject* fixed = engine::GameObject::Create("Spot" + std::to_string(i), game->transform());
            // The spots go down in steps of 2, so y is 2, 0 and -2. Object 2 belongs at (4.5, -2),
            // which is where the vehicle test gets its road height.
            fixed->transform()->SetPosition({right ? 4.5f : -4.5f, 2.0f - 2.0f * i, 0});
            engine::GameObject* object = engine::GameObject::Create("Object" + std::to_string(i), holder->transform());
            engine::GameObject* frame = engine::GameObject::Create("Frame", object->transform());
            engine::GameObject::Create("Picture", frame->transform())->AddComponent<engine::SpriteRenderer>();
            object->AddComponent<engine::BoxCollider2D>()->SetSize({1.2f, 1.2f});
            auto* drag = object->AddComponent<DraggableObject>();
            drag->fixedPosition = fixed->transform();
            drag->scaleInSelector = 1.0f;
            drag->dragSide = right ? DragController::DragSide::Right : DragController::DragSide::Left;
            if (transport && right) {
                object->tag = "Transport";
                object->AddComponent<MoveTransport>()->durationMove = 6.0f;
            }
            // The objects start hidden, so an object that is seen later was brought up by the
            // controller.
            object->SetActive(false);
        }
        if (transport) {
            engine::GameObject* standing = engine::GameObject::Create("Standing", game->transform());
            controller->animateEnabledObjects = standing->AddComponent<AnimateEnabledObjects>();
        }
        engine::GameObject* effect = engine::GameObject::CreateTemplate("Puff");
        engine::GameObject* pools = engine::GameObject::Create("Pools");
        // The pool's object is switched off while its list is filled, so whatever it does on
        // activation finds the entry already there.
        pools->SetActive(false);
        pools->AddComponent<PoolObject>()->pools.push_back({"paste", effect, 2});
        pools->SetActive(true);
        // The hub starts after the scene is complete, so nothing it looks up at start is still
        // unset.
        hub = StartHub();
        return controller;
    }

    // Drags the shown object to its own side.
    void PlaceShown(ObjectsController* game) {
        // The pointer is taken before the drag, since a correct drop moves the game on and shown()
        // then gives the next object or null.
        DraggableObject* o = game->shown();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(o, nullptr);
        engine.StepSeconds(0.7f);
        const bool right = o->dragSide == DragController::DragSide::Right;
        Drag({0, 0, 0}, {right ? 4.0f : -4.0f, 1.0f, 0});
    }

    ChangeGames* hub = nullptr;
};

TEST_F(ObjectsGame, EveryObjectToItsSideThenTheFinale) {
    ObjectsController* game = Build(false);
    // First round of the first game: the list's first object, with the finger.
    ASSERT_EQ(game->shown(), game->objects()[0].get());
    engine.StepSeconds(2.3f);
    EXPECT_TRUE(TutorialDrag::instance->looping());
    PlaceShown(game);
    EXPECT_TRUE(StoredTutorialPass());
    EXPECT_FALSE(TutorialDrag::instance->looping());
    PlaceShown(game);
    PlaceShown(game);
    EXPECT_EQ(game->shown(), nullptr);
    // Two waits bracket the finale: it has not begun 0.5 seconds after the last drop, and it is
    // running after 4.1.
    engine.StepSeconds(0.5f);
    EXPECT_NEAR(game->objects()[0]->transform()->position().x, -4.5f, 1e-3f);
    EXPECT_NEAR(game->objects()[2]->transform()->position().x, 4.5f, 1e-3f);
    EXPECT_FALSE(FinalParticlesController::IsPlay);
    engine.StepSeconds(3.6f);
    EXPECT_TRUE(FinalParticlesController::IsPlay);
}

TEST_F(ObjectsGame, WrongSideShakesBackToTheMiddleAtTheShowingScale) {
    // The pass is stored before Build, because Build already starts the hub.
    UserPreferences::Instance()->SetTutorialPass("Hub", true);
    ObjectsController* game = Build(false);
    DraggableObject* o = game->shown();
    engine.StepSeconds(0.7f);
    const bool right = o->dragSide == DragController::DragSide::Right;
    Drag({0, 0, 0}, {right ? -4.0f : 4.0f, 0, 0});
    engine.StepSeconds(0.8f);
    EXPECT_EQ(game->shown(), o);
    // The shown object is not part of this count: three objects less the one in play gives 2, and
    // a wrong drop leaves that unchanged.
    EXPECT_EQ(game->objectsLeft(), 2u);
    EXPECT_NEAR(o->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(o->transform()->localScale().x, o->showingScale().x, 1e-3f);
}

TEST_F(ObjectsGame, AFixedLastObjectComesLast) {
    UserPreferences::Instance()->SetTutorialPass("Hub", true);
    ObjectsController* game = Build(false, true);
    EXPECT_NE(game->shown(), game->objects()[2].get());
    PlaceShown(game);
    EXPECT_NE(game->shown(), game->objects()[2].get());
    PlaceShown(game);
    EXPECT_EQ(game->shown(), game->objects()[2].get());
}

TEST_F(ObjectsGame, APlacedVehicleKeepsItsXAndDrivesOffThenLoops) {
    UserPreferences::Instance()->SetTutorialPass("Hub", true);
    // With the last object fixed, the vehicle is certain to come third, after two plain drops.
    ObjectsController* game = Build(true, true);
    PlaceShown(game);
    PlaceShown(game);
    DraggableObject* vehicle = game->shown();
    ASSERT_TRUE(vehicle->isTransport());
    engine.StepSeconds(0.7f);
    // The drop is at x 3.2, away from the spot's 4.5, so the vehicle can be seen to take its
    // road's height.
    Drag({0, 0, 0}, {3.2f, 1.0f, 0});
    engine.StepSeconds(0.35f);
    EXPECT_NEAR(vehicle->transform()->position().y, -2.0f, 1e-3f);  // its road's line
    auto* drive = vehicle->gameObject()->GetComponent<MoveTransport>();
    EXPECT_TRUE(drive->driving());
    const float edge = DragController::cameraBorder.x + 5.0f;
    // The two waits lie on either side of the wrap: first the vehicle is within 0.6 of the right
    // edge, and 0.4 seconds later it is near the left one.
    engine.StepSeconds(2.6f);
    EXPECT_GT(vehicle->transform()->position().x, edge - 0.6f);
    engine.StepSeconds(0.4f);
    EXPECT_LT(vehicle->transform()->position().x, -edge + 2.0f);  // back in from the left
}

} // namespace
} // namespace minigames::test

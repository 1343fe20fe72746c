/*
 * Plays the animal sorting game headlessly with touch drags. Build lays out three homes on the
 * left, three stacks of animals and three circles on the right, then starts the hub, which shows a
 * preview before it deals a round. PlayRound drops the dealt animals on the homes that match their
 * side, which brings on the next round or the finale. The tests step simulated time between these
 * calls, so their waits have to fit the game's own delays.
 */
#include "src/minigames/animals/AnimalsSceneController.h"
#include "src/minigames/animals/PositionSpawnObjects.h"
#include "src/minigames/drag/ColliderSwitcher.h"
#include "tests/minigames/games/GameFixture.h"

namespace minigames::test {
namespace {

const char* kHomes[3] = {"Up", "Middle", "Down"};

class AnimalsGame : public GameTest {
protected:
    // Three groups of `perGroup` animals, homes in three bands on the left, circles on the right.
    Tolvessa::AnimalsSceneController* Build(int perGroup) {
        // Goes first because the game hangs under hubObject, and the hub must find it there when
        // StartHub runs below.
        MakeHub();
        engine::GameObject* game = engine::GameObject::Create("Animals", hubObject->transform());
        auto* controller = game->AddComponent<Tolvessa::AnimalsSceneController>();
        auto* switcher = engine::GameObject::Create("Switcher")->AddComponent<Tolvessa::ColliderSwitcher>();
        for (int g = 0; g < 3; ++g) {
            // Home centres lie at y 3, 0 and -3 and are 2.5 tall, so the bands leave gaps of 0.5:
            // the middle one spans -1.25 to 1.25 and the top one begins at 1.75.
            engine::GameObject* home = Place(kHomes[g], {-3.0f, 3.0f - 3.0f * g, 0}, game->transform(), {6, 2.5f});
            home->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
            switcher->_sideColliders2D.emplace_back(home->GetComponent<engine::BoxCollider2D>());
            Tolvessa::StackAnimals group;
            engine::GameObject* container = engine::GameObject::Create(std::string("Group") + kHomes[g], game->transform());
            group.animalsContainer = container->transform();
            for (int i = 0; i < perGroup; ++i) {
                engine::GameObject* animal = engine::GameObject::Create("Animal", container->transform());
                animal->transform()->SetLocalPosition({-5.0f + 1.2f * i, 3.0f - 3.0f * g, 0});
                animal->AddComponent<engine::SpriteRenderer>();
                animal->AddComponent<engine::BoxCollider2D>();
                // The group index doubles as the side, so the order of kHomes has to follow the
                // enum, where Up is 0.
                animal->AddComponent<Tolvessa::DragAnimal>()->side = static_cast<DragController::SideAnimal>(g);
            }
            // The vector takes a copy of the group, so its container must be set by now.
            controller->stackAnimals.push_back(group);
        }
        engine::GameObject* column = engine::GameObject::Create("Circles");
        auto* circles = column->AddComponent<Tolvessa::PositionSpawnObjects>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* c = engine::GameObject::Create("Circle", column->transform());
            c->transform()->SetPosition({5.0f, 3.0f - 3.0f * i, 0});
            circles->animateCircles.emplace_back(c->AddComponent<engine::Animator>());
        }
        hub = StartHub();
        return controller;
    }

    // Sorts the current round. The half second at the start lets the animals settle in their
    // circles, since a drag begins at the position read just before it.
    void PlayRound(Tolvessa::AnimalsSceneController* game) {
        engine.StepSeconds(0.5f);
        std::vector<Tolvessa::DragAnimal*> round;
        // Plain pointers are copied out because the last drop deals a new round and so changes
        // roundAnimals() while the drags are still running.
        for (auto& a : game->roundAnimals()) round.push_back(a.get());
        for (Tolvessa::DragAnimal* a : round) {
            const int g = static_cast<int>(a->side);
            Drag(a->transform()->position(), {-3.0f, 3.0f - 3.0f * g, 0});
        }
    }

    ChangeGames* hub = nullptr;
};

TEST_F(AnimalsGame, RoundsOfThreeUntilTheFirstGroupIsEmptyThenTheFinale) {
    Tolvessa::AnimalsSceneController* game = Build(2);
    EXPECT_TRUE(game->roundAnimals().empty());  // the preview first
    engine.StepSeconds(2.2f);
    ASSERT_EQ(game->roundAnimals().size(), 3u);
    // The tutorial round: the first animal (of the first group) in circle 1 with the finger.
    Tolvessa::DragAnimal* first = game->roundAnimals()[0].get();
    EXPECT_EQ(first->side, DragController::SideAnimal::Up);
    // The circles stand at y 3, 0 and -3, so y 0 is the circle with index 1.
    EXPECT_NEAR(first->startPosition().y, 0.0f, 1e-3f);
    engine.StepSeconds(2.1f);
    EXPECT_TRUE(TutorialDrag::instance->looping());
    PlayRound(game);
    EXPECT_TRUE(StoredTutorialPass());
    EXPECT_FALSE(TutorialDrag::instance->looping());
    // A placed animal leaves the round but stays in its group's list, so it is looked up there.
    for (auto& a : game->stackAnimals[0]._dragAnimals)
        if (a.get() == first) {
            EXPECT_TRUE(a->placed());
        }
    // Two animals per group give two rounds; this is the second, already dealt by the last drop of
    // the first.
    ASSERT_EQ(game->roundAnimals().size(), 3u);
    EXPECT_FALSE(game->roundAnimals()[0]->placed());
    PlayRound(game);
    // The finale starts between 1.8 and 2.3 seconds after the last drop, hence a check on both
    // sides.
    engine.StepSeconds(1.8f);
    EXPECT_FALSE(FinalParticlesController::IsPlay);
    engine.StepSeconds(0.5f);
    EXPECT_TRUE(FinalParticlesController::IsPlay);
}

TEST_F(AnimalsGame, AWrongHomeSendsTheAnimalBackToItsCircle) {
    Tolvessa::AnimalsSceneController* game = Build(2);
    engine.StepSeconds(2.8f);
    Tolvessa::DragAnimal* a = game->roundAnimals()[1].get();
    const engine::Vector3 circle = a->startPosition();
    // The next home, wrapping round: an animal for Middle (1) is taken to Down (2), at y -3.
    const int wrongHome = (static_cast<int>(a->side) + 1) % 3;
    Drag(circle, {-3.0f, 3.0f - 3.0f * wrongHome, 0});
    engine.StepSeconds(0.7f);
    EXPECT_FALSE(a->placed());
    EXPECT_NEAR(a->transform()->position().x, circle.x, 1e-3f);
    EXPECT_NEAR(a->transform()->position().y, circle.y, 1e-3f);
    // The homes' colliders must be off again after the failed drop, as they were before the drag.
    for (auto& c : Tolvessa::ColliderSwitcher::instance->_sideColliders2D) EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(hub->isPassTutorial);
}

TEST_F(AnimalsGame, NoFingerOnceTheTutorialIsPassed) {
    // Must come before Build, because the hub reads the stored flag when it starts.
    UserPreferences::Instance()->SetTutorialPass("Hub", true);
    Tolvessa::AnimalsSceneController* game = Build(1);
    // Longer than the 4.3 seconds after which the first test sees the finger looping.
    engine.StepSeconds(4.5f);
    EXPECT_FALSE(TutorialDrag::instance->looping());
    // With one animal per group, this single round empties the first group and leads to the
    // finale.
    PlayRound(game);
    engine.StepSeconds(2.1f);
    EXPECT_TRUE(FinalParticlesController::IsPlay);
}

} // namespace
} // namespace minigames::test

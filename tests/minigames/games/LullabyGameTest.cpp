/*
 * Plays the bedtime game: the lamp goes off, the animal is covered, and sheep cross the screen to
 * be tapped. Build wires the room, bed, darkness, tutorial finger and sheep pool together and
 * starts the hub. The tests then act as the child or let time pass, because the game waits for the
 * child during the tutorial but completes by itself otherwise. BeginSleep is called by hand in
 * place of the animation event.
 */
#include "src/minigames/lullaby/LightsOff.h"
#include "src/minigames/lullaby/LullabyController.h"
#include "src/minigames/lullaby/LullabySceneEffects.h"
#include "src/minigames/lullaby/LullabyTutorial.h"
#include "src/minigames/lullaby/SheepsPool.h"
#include "src/minigames/lullaby/SleepAnimal.h"
#include "tests/minigames/games/GameFixture.h"

namespace minigames::test {
namespace {

class LullabyGame : public GameTest {
protected:
    // `index` is the game's place in the hub. With 0 and no stored pass the tutorial runs; a later
    // place makes the game complete by itself.
    Lullaby::LullabyController* Build(int index = 0) {
        MakeHub();
        // Inactive fillers come first among the hub's children, which pushes the room to position
        // `index`.
        for (int i = 0; i < index; ++i) {
            engine::GameObject* other = engine::GameObject::Create("Other", hubObject->transform());
            other->AddComponent<SceneController>();
            other->SetActive(false);
        }
        engine::GameObject* room = engine::GameObject::Create("Lullaby", hubObject->transform());
        auto* game = room->AddComponent<Lullaby::LullabyController>();
        lamp = room->AddComponent<Lullaby::LightsOff>();
        room->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});  // the lamp at (0, 0)
        lamp->_lightOn = room->AddComponent<engine::SpriteRenderer>();

        engine::GameObject* bedObject = engine::GameObject::Create("Bed");
        bedObject->transform()->SetPosition({-4, -2, 0});
        auto* bedCollider = bedObject->AddComponent<engine::BoxCollider2D>();
        // Covers x -6 to -2 and y -3 to -1; a covering swipe has to begin in here.
        bedCollider->SetSize({4, 2});
        bed = bedObject->AddComponent<SleepAnimal>();
        bed->bedCollider = bedCollider;
        game->sleepAnimal = bed;

        engine::GameObject* effects = engine::GameObject::Create("Effects");
        auto* scene = effects->AddComponent<LullabySceneEffects>();
        darkness = effects->AddComponent<engine::SpriteRenderer>();
        darkness->color = LullabySceneEffects::kNight;
        scene->blackOut = darkness;

        engine::GameObject* tutorialObject = engine::GameObject::Create("LullabyFinger");
        auto* tutorial = tutorialObject->AddComponent<LullabyTutorial>();
        lullabyFinger = tutorialObject->AddComponent<engine::SpriteRenderer>();
        lullabyFinger->color = {1, 1, 1, 0};
        tutorial->finger = tutorialObject->transform();
        tutorial->fingerSprite = lullabyFinger;
        tutorial->lampPos = {0, 0.5f, 0};
        tutorial->blanketPos = {-4, -1.5f, 0};

        engine::GameObject* poolObject = engine::GameObject::Create("Sheep");
        pool = poolObject->AddComponent<SheepsPool>();
        // The sheep start at x -6 and pass through these points, ending at x 6.
        pool->paths = {{-2, 3, 0}, {2, 3, 0}, {6, 3, 0}};
        pool->timeTween = 8.0f;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* sheep = engine::GameObject::Create("Sheep" + std::to_string(i), poolObject->transform());
            sheep->transform()->SetPosition({-6, 3, 0});
            sheep->AddComponent<engine::SpriteRenderer>();
            sheep->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
            pool->sheepController.emplace_back(sheep->AddComponent<SheepController>());
        }
        tutorial->sheep = pool->sheepController[0]->transform();
        // Comes last, as starting the hub begins the game, which needs the parts above.
        hub = StartHub();
        return game;
    }

    ChangeGames* hub = nullptr;
    Lullaby::LightsOff* lamp = nullptr;
    SleepAnimal* bed = nullptr;
    SheepsPool* pool = nullptr;
    engine::SpriteRenderer* darkness = nullptr;
    engine::SpriteRenderer* lullabyFinger = nullptr;
};

TEST_F(LullabyGame, TheChildSwitchesTheLampOffCoversTheAnimalAndTapsASheep) {
    Lullaby::LullabyController* game = Build();
    engine.StepSeconds(2.3f);
    EXPECT_GT(lullabyFinger->color.a, 0.0f);  // the finger on the lamp
    EXPECT_NEAR(LullabyTutorial::instance->finger->position().y, 0.5f, 1e-3f);
    // Brings the total to 10.3 seconds, well past the 8.1 by which the game has finished on its
    // own in the next test.
    engine.StepSeconds(8.0f);
    EXPECT_FALSE(game->isCovered);  // no automatic completion in the tutorial
    EXPECT_FALSE(game->isLightOff);

    // The centre of the lamp, whose collider reaches half a unit to each side.
    TapAt({0, 0, 0});
    EXPECT_TRUE(game->isLightOff);
    engine.StepSeconds(3.1f);
    EXPECT_NEAR(darkness->color.a, Lullaby::LullabyController::kNightAlpha, 1e-3f);
    EXPECT_NEAR(LullabyTutorial::instance->finger->position().x, -4.0f, 1e-3f);  // now on the blanket

    // Both swipes start on the bed. This one moves 0.2 units, or 14.4 pixels, and is refused; the
    // next moves 2.2 units, or 158.4 pixels, and covers the animal.
    Drag({-4, -2.5f, 0}, {-4, -2.3f, 0}, 4);  // too weak a swipe
    EXPECT_FALSE(game->isCovered);
    Drag({-4, -2.8f, 0}, {-4, -0.6f, 0}, 6);
    EXPECT_TRUE(game->isCovered);

    // The sleep animation's event starts the sheep: 1, 4 and 7 seconds later.
    bed->BeginSleep();
    SheepController* first = pool->sheepController[0].get();
    SheepController* second = pool->sheepController[1].get();
    // The first sheep set off at 1 second and is visible by now; the second is not due until 4.
    engine.StepSeconds(1.9f);
    EXPECT_GT(first->alpha(), 0.5f);
    EXPECT_EQ(second->alpha(), 0.0f);
    EXPECT_FALSE(StoredTutorialPass());
    // The sheep is moving, so its position is read at the moment of the tap.
    TapAt(first->transform()->position());
    EXPECT_TRUE(first->pressed());
    // The pass is stored at the tap on the sheep; the lamp and the blanket alone did not set it.
    EXPECT_TRUE(StoredTutorialPass());
    EXPECT_TRUE(hub->isPassTutorial);
    // More than 4.7 seconds after BeginSleep, so the second sheep has appeared too.
    engine.StepSeconds(2.8f);
    EXPECT_GT(second->alpha(), 0.5f);
}

TEST_F(LullabyGame, OnceThePassIsStoredTheGameCompletesByItself) {
    // Set before Build, since the hub reads the flag once at its start.
    UserPreferences::Instance()->SetTutorialPass("Hub", true);
    Lullaby::LullabyController* game = Build();
    // The automatic cover comes between 5.9 and 7.1 seconds, and the lamp is off by 8.1.
    engine.StepSeconds(5.9f);
    EXPECT_FALSE(game->isCovered);
    engine.StepSeconds(1.2f);
    EXPECT_TRUE(game->isCovered);
    engine.StepSeconds(1.0f);
    EXPECT_TRUE(game->isLightOff);
    // The tutorial finger stays hidden when the pass is already stored.
    EXPECT_EQ(lullabyFinger->color.a, 0.0f);
}

TEST_F(LullabyGame, ResetTurnsTheLightOnAndStopsTheSheep) {
    Lullaby::LullabyController* game = Build(1);  // not the first game: completes by itself
    // No pass is stored here, so the place in the hub alone brings about the automatic completion.
    engine.StepSeconds(8.5f);
    ASSERT_TRUE(game->isLightOff);
    bed->BeginSleep();
    // Long enough for the first sheep to be under way, so the reset interrupts it in mid-walk.
    engine.StepSeconds(2.0f);
    game->ResetScene();
    EXPECT_FALSE(game->isCovered);
    EXPECT_FALSE(lamp->isOff());
    EXPECT_EQ(darkness->color.a, 0.0f);
    EXPECT_EQ(pool->sheepController[0]->alpha(), 0.0f);
    // A stopped sheep is hidden and parked at x 7, one unit beyond the last path point.
    EXPECT_NEAR(pool->sheepController[0]->transform()->position().x, 7.0f, 1e-3f);
    // The bed must accept a swipe again in the next play.
    EXPECT_TRUE(bed->bedCollider->enabled());
}

} // namespace
} // namespace minigames::test

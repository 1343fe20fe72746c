/*
 * A sorting game of two stages with three objects each is played with simulated drags, from the
 * tutorial finger to the finale. Build creates the places, objects and spawn points, registers the
 * place colliders with the switcher and starts the hub. Stage and PlaceStage then let the tests
 * reach and drop the objects of one stage. Finishing the first stage brings up the second, and
 * finishing that one starts the finale after a set delay. The pass state is shared between the hub
 * and the stored preferences, so tests that depend on it set or check both.
 */
#include "engine/audio/AudioSource.h"
#include "src/minigames/drag/ColliderSwitcher.h"
#include "src/minigames/sizes/SizesController.h"
#include "src/minigames/sizes/SizesSoundsController.h"
#include "tests/minigames/games/GameFixture.h"

namespace minigames::test {
namespace {

// The order matters: index i is also cast to PositionPaste, so place i and object i must agree.
const char* kSides[3] = {"First", "Second", "Third"};

class SizesGame : public GameTest {
protected:
    // Two stages of three objects; the sizes game is game `index` of the hub.
    SizesController* Build(int index = 0) {
        MakeHub();
        // Dummy games in front push the sizes game to position `index`, because the tutorial
        // finger depends on being the first game.
        for (int i = 0; i < index; ++i) {
            engine::GameObject* other = engine::GameObject::Create("Other" + std::to_string(i), hubObject->transform());
            other->AddComponent<SceneController>();
            other->SetActive(false);
        }
        engine::GameObject* game = engine::GameObject::Create("Sizes", hubObject->transform());
        auto* sizes = game->AddComponent<SizesController>();
        // The first test relies on this delay: 0.4 seconds after the last drop there is no finale
        // yet, after 1.1 there is.
        sizes->delayBeforeShowRaccon = 1.0f;
        auto* switcher = engine::GameObject::Create("Switcher")->AddComponent<Tolvessa::ColliderSwitcher>();
        for (int stage = 0; stage < 2; ++stage) {
            StackSize stack;
            for (int i = 0; i < 3; ++i) {
                // The places stand at x -4, -1 and 2, at y 2.5 for the first stage and 0.5 for the
                // second.
                engine::Vector3 at{-4.0f + 3.0f * i, 2.5f - 2.0f * stage, 0};
                engine::GameObject* place = Place(kSides[i], at, game->transform());
                // The place colliders start switched off, and the tests expect them off again
                // after a drop. The switcher's one list covers both stages, six colliders in
                // total.
                place->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
                switcher->_sideColliders2D.emplace_back(place->GetComponent<engine::BoxCollider2D>());
                engine::GameObject* object =
                    engine::GameObject::Create("Object" + std::to_string(stage) + kSides[i], game->transform());
                // An object is authored exactly on its target place; the spawn positions below are
                // where it waits to be dragged.
                object->transform()->SetPosition(at);
                object->AddComponent<engine::SpriteRenderer>();
                object->AddComponent<engine::BoxCollider2D>();
                auto* drag = object->AddComponent<DragObjectSize>();
                drag->positionPaste = static_cast<DragController::PositionPaste>(i);
                stack._objectSize.emplace_back(drag);
            }
            // push_back stores a copy, so the stack has to be filled before this line.
            sizes->_stackSize.push_back(stack);
        }
        // Wide screens use x -3, 0 and 3, narrow ones -2, 0 and 2. The two lists are matched by
        // index.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* spawn = engine::GameObject::Create("Spawn" + std::to_string(i), game->transform());
            spawn->transform()->SetPosition({-3.0f + 3.0f * i, -3.5f, 0});
            sizes->spawnPosition.emplace_back(spawn->transform());
            sizes->spawnPositionXOnNarrowScreen.push_back(-2.0f + 2.0f * i);
        }
        engine::GameObject* sounds = engine::GameObject::Create("Sounds");
        auto* controller = sounds->AddComponent<SizesSoundsController>();
        wrong = engine::GameObject::Create("Wrong", sounds->transform())->AddComponent<engine::AudioSource>();
        controller->wrong = wrong;
        hub = StartHub();
        return sizes;
    }

    std::vector<DragObjectSize*> Stage(SizesController* sizes, int stage) {
        std::vector<DragObjectSize*> out;
        // The returned pointers do not own the objects and stay usable as long as the scene does.
        for (auto& o : sizes->_stackSize[static_cast<size_t>(stage)]._objectSize) out.push_back(o.get());
        return out;
    }

    void PlaceStage(SizesController* sizes, int stage) {
        engine.StepSeconds(0.7f);  // popped up
        // The objects are dropped in list order, each on its own target, with no time stepped by
        // this loop.
        for (DragObjectSize* o : Stage(sizes, stage)) DragTo(o->transform(), o->targetPosition());
    }

    bool CollidersOn() {
        for (auto& c : Tolvessa::ColliderSwitcher::instance->_sideColliders2D)
            if (c->enabled()) return true;
        return false;
    }

    ChangeGames* hub = nullptr;
    engine::AudioSource* wrong = nullptr;
};

TEST_F(SizesGame, StagesToTheFinaleWithTheFingerOnTheFirstMove) {
    SizesController* sizes = Build();
    std::vector<DragObjectSize*> first = Stage(sizes, 0);
    // The tutorial's first stage: third object in the middle with the finger on it.
    EXPECT_NEAR(first[2]->startSpawnPosition().x, 0.0f, 1e-4f);
    // During the tutorial the spawn order is fixed, so exact places can be expected: objects 0, 1
    // and 2 wait at x 3, -3 and 0.
    EXPECT_NEAR(first[0]->startSpawnPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(first[1]->startSpawnPosition().x, -3.0f, 1e-4f);
    engine.StepSeconds(2.4f);
    EXPECT_TRUE(TutorialDrag::instance->looping());
    EXPECT_GT(fingerSprite->color.a, 0.0f);
    EXPECT_FALSE(Stage(sizes, 1)[0]->gameObject()->activeSelf());

    engine.StepSeconds(0.7f);
    // The object under the finger goes first. This one correct drop passes the tutorial in the hub
    // and in storage, and stops the finger.
    DragTo(first[2]->transform(), first[2]->targetPosition());
    EXPECT_TRUE(first[2]->placed());
    EXPECT_TRUE(hub->isPassTutorial);
    EXPECT_TRUE(StoredTutorialPass());
    EXPECT_FALSE(TutorialDrag::instance->looping());
    EXPECT_FALSE(CollidersOn());
    DragTo(first[0]->transform(), first[0]->targetPosition());
    DragTo(first[1]->transform(), first[1]->targetPosition());
    // The counter has already moved past the stage in play, so it reads 2 while the second stage,
    // index 1, is on screen.
    EXPECT_EQ(sizes->currentStack(), 2);
    for (DragObjectSize* o : Stage(sizes, 1)) EXPECT_TRUE(o->gameObject()->activeSelf());

    PlaceStage(sizes, 1);
    engine.StepSeconds(0.4f);
    for (DragObjectSize* o : Stage(sizes, 1)) {
        EXPECT_TRUE(o->placed());
        EXPECT_NEAR(o->transform()->position().x, o->targetPosition().x, 1e-3f);
    }
    EXPECT_FALSE(FinalParticlesController::IsPlay);
    engine.StepSeconds(0.7f);
    EXPECT_TRUE(FinalParticlesController::IsPlay);
    EXPECT_TRUE(FinalParticlesController::instance->gameObject()->activeSelf());
}

TEST_F(SizesGame, WrongDropShakesBackToTheSpawnPlace) {
    SizesController* sizes = Build();
    DragObjectSize* object = Stage(sizes, 0)[0];
    engine.StepSeconds(0.7f);
    const engine::Vector3 spawn = object->startSpawnPosition();
    DragTo(object->transform(), Stage(sizes, 0)[1]->targetPosition());  // the second place
    EXPECT_FALSE(object->placed());
    EXPECT_FALSE(CollidersOn());
    EXPECT_TRUE(wrong->isPlaying() || wrong->clip == nullptr);
    // This count is static, so a touch left over from a refused drop would carry on into later
    // drags.
    EXPECT_EQ(DragController::dragTouches, 0);
    engine.StepSeconds(0.7f);
    EXPECT_NEAR(object->transform()->position().x, spawn.x, 1e-3f);
    EXPECT_NEAR(object->transform()->position().y, spawn.y, 1e-3f);
    EXPECT_EQ(sizes->pastedObjects(), 0);
    // A wrong drop does not count as the tutorial's first move.
    EXPECT_FALSE(hub->isPassTutorial);
}

TEST_F(SizesGame, FingerOnlyInTheFirstGameWhileTheTutorialIsDue) {
    struct Case {
        bool passed;
        int index;
        bool finger;
    };
    for (const Case c : {Case{false, 0, true}, Case{true, 0, false}, Case{false, 1, false}}) {
        // Each case builds its own hub, so the scene is replaced and the static hub pointer
        // cleared before Build runs again.
        engine.CreateScene("Hub");
        ChangeGames::instance = nullptr;
        UserPreferences::Instance()->SetTutorialPass("Hub", c.passed);
        Build(c.index);
        engine.StepSeconds(2.5f);
        EXPECT_EQ(TutorialDrag::instance->looping(), c.finger) << c.passed << " " << c.index;
        // The finger is stopped so that its loop cannot run on into the next case.
        TutorialDrag::instance->StopFingerTutorial();
    }
}

TEST_F(SizesGame, NarrowScreensMoveTheSpawnPlaces) {
    // The aspect is set before Build, since the hub starts inside it and the spawn places are
    // expected to be moved by then.
    engine::Camera::main()->SetAspect(1.33f);
    SizesController* sizes = Build();
    EXPECT_NEAR(sizes->spawnPosition[0]->localPosition().x, -2.0f, 1e-4f);
    // The local y becomes 0 as well, where Build had set -3.5.
    EXPECT_EQ(sizes->spawnPosition[0]->localPosition().y, 0.0f);
}

} // namespace
} // namespace minigames::test

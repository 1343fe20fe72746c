/*
 * Tests how a menu tile reaches the lullaby sheep through the LullabyTileSheep interface alone. A
 * fake registers itself, the tile looks up the live one for each call, and counters show what
 * arrived.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/LullabyTileSheep.h"
#include "tests/support/EngineTest.h"

namespace {

// The lullaby game's sheep as the shell sees them, without the game.
class FakeSheep : public engine::Behaviour, public LullabyTileSheep {
public:
    int shows = 0;
    int resets = 0;
    // Runs as soon as the component is added to an active object, so a test needs no frame before
    // the sheep are found.
    void Awake() override { LullabyTileSheep::Register(this); }
    void ShowSheeps() override { ++shows; }
    void ResetSheeps() override { ++resets; }
};

class LullabyTile : public engine::test::EngineTest {
protected:
    GamePlatform* MakeTile() {
        engine::GameObject* tile = engine::GameObject::Create("lullaby");
        tile->SetActive(false);
        auto* platform = tile->AddComponent<GamePlatform>();
        tile->SetActive(true);
        return platform;
    }
};

TEST_F(LullabyTile, TheIdleAnimationWalksTheRegisteredSheepAndTheRestStateResetsThemOnce) {
    GamePlatform* tile = MakeTile();
    auto* sheep = engine::GameObject::Create("Sheeps")->AddComponent<FakeSheep>();
    tile->LullabyShowSheeps();
    EXPECT_EQ(sheep->shows, 1);
    tile->SetAnimationOffState();
    // The second call must add no reset, as the first has already used up the walk.
    tile->SetAnimationOffState();
    EXPECT_EQ(sheep->resets, 1) << "only sheep that were sent walking are reset";
}

TEST_F(LullabyTile, WithoutSheepOrAfterTheyAreDestroyedTheTileDoesNothing) {
    GamePlatform* tile = MakeTile();
    tile->LullabyShowSheeps();
    tile->SetAnimationOffState();
    EXPECT_EQ(LullabyTileSheep::live(), nullptr);

    auto* sheep = engine::GameObject::Create("Sheeps")->AddComponent<FakeSheep>();
    ASSERT_EQ(LullabyTileSheep::live(), sheep);
    engine::Object::DestroyImmediate(sheep->gameObject());
    // FakeSheep never takes itself off the register, so live() has to notice the destruction by
    // itself. The tile calls that follow only have to return without touching the destroyed
    // object.
    EXPECT_EQ(LullabyTileSheep::live(), nullptr);
    tile->LullabyShowSheeps();
    tile->SetAnimationOffState();
}

} // namespace

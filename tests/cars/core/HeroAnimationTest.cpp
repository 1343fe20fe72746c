/*
 * Tests how the driver's animation component picks states and when it declines to. The fixture
 * gives an animator the parameters and state names the tests need, with states too long to end by
 * themselves. A test puts the animator in a state, calls the hero, steps a frame and reads the
 * state back. The last test covers the holder object that carries the driver and its removal when
 * the car list loads.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "src/cars/core/HeroAnimation.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using core::HeroAnimation;

class HeroAnimationTest : public CarsTest {
protected:
    // Controller first, then the hero, then activation, so the hero wakes with its animator ready.
    HeroAnimationTest() {
        auto* controller = engine::Object::New<engine::AnimatorController>();
        for (const char* b : {"Speed", "SpeedRear", "HighSpeed", "StopExit"})
            controller->parameters.push_back({b, engine::AnimatorControllerParameterType::Bool});
        for (const char* i : {"SpeedId", "Final"})
            controller->parameters.push_back({i, engine::AnimatorControllerParameterType::Int});
        engine::AnimatorControllerLayer layer;
        for (const char* s : {"Idle", "Hello", "Stun", "StopEnter", "StopInside", "Cake", "Scary1", "Scary2", "Whistles",
                              "Yawns", "JumpOut", "BadRoad"}) {
            engine::AnimatorState state;
            state.name = s;
            state.length = 100;  // long enough to stay put during a test
            layer.states.push_back(state);
        }
        controller->layers.push_back(layer);
        engine::GameObject* driver = engine::GameObject::Create("Driver");
        driver->SetActive(false);
        animator = driver->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        hero = driver->AddComponent<HeroAnimation>();
        driver->SetActive(true);
        StepFrame();
    }
    bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
    // The frame after Play lets the animator take up the state before the hero's guards look at
    // it.
    void Enter(const char* state) {
        animator->Play(state, 0);
        StepFrame();
    }
    engine::Animator* animator = nullptr;
    HeroAnimation* hero = nullptr;
};

TEST_F(HeroAnimationTest, GuardedPlaysWaitWhileStoppedStunnedOrEatingCake) {
    for (const char* busy : {"StopEnter", "StopInside", "Stun", "Cake"}) {
        Enter(busy);
        hero->PlayHello();
        StepFrame();
        EXPECT_TRUE(In(busy)) << busy;
        hero->PlayWait();  // unguarded
        StepFrame();
        EXPECT_TRUE(In("Whistles") || In("Yawns")) << busy;
    }
    Enter("Idle");
    hero->PlayHello();
    StepFrame();
    EXPECT_TRUE(In("Hello"));
}

// Argument 1 gives Scary2, -1 either variant, and 2 leaves the state alone. The return to Idle
// before -1 is needed because a running scare blocks a new one.
TEST_F(HeroAnimationTest, ScaryPicksItsVariantAndKeepsARunningScare) {
    Enter("Idle");
    hero->PlayScary(2);
    StepFrame();
    EXPECT_TRUE(In("Idle")) << "2 plays nothing";
    hero->PlayScary(1);
    StepFrame();
    EXPECT_TRUE(In("Scary2"));
    hero->PlayScary(0);
    StepFrame();
    EXPECT_TRUE(In("Scary2")) << "a running scare is kept";
    Enter("Idle");
    hero->PlayScary(-1);
    StepFrame();
    EXPECT_TRUE(In("Scary1") || In("Scary2"));
}

TEST_F(HeroAnimationTest, SpeedUpPicksItsVariantOncePerChange) {
    hero->SetSpeedUp(true);
    const int variant = animator->GetInteger("SpeedId");
    EXPECT_TRUE(animator->GetBool("Speed"));
    // A fresh seed and ten repeats make a redraw of SpeedId on an unchanged value likely to show.
    engine::Random::InitState(99);
    for (int i = 0; i < 10; ++i) hero->SetSpeedUp(true);
    EXPECT_EQ(animator->GetInteger("SpeedId"), variant);
    hero->SetSpeedUp(false);
    EXPECT_FALSE(animator->GetBool("Speed"));
}

TEST_F(HeroAnimationTest, TheLooseHolderGoesWhenTheCarListLoadsButASeatedDriverStays) {
    engine::GameObject* car = engine::GameObject::Create("Car");
    engine::GameObject* seat = engine::GameObject::Create("Hero", car->transform());
    hero->transform()->SetParent(seat->transform());
    hero->DestroyRaccoon();
    StepFrame();
    EXPECT_TRUE(engine::Ref<engine::GameObject>(seat)) << "seated: its holder has a parent";
    // The reference reads false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::GameObject> loose(seat);
    // Detached from the car, the same holder counts as loose and goes when the event is raised.
    seat->transform()->SetParent(nullptr, true);
    core::CarScenesManager::onCarsListLoaded.Raise();
    StepFrame();
    EXPECT_FALSE(loose);
}

} // namespace
} // namespace cars::test

/*
 * Checks two effects that follow the car's speed on a track and rest in the garage: the volume of
 * its sound and the speed of its particles. The fixture starts in the garage with a car that
 * survives scene loads and is registered with carManager, so each test only has to switch scenes
 * to turn the effects on and off.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/core/CarEffects.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

class CarEffectsTest : public CarsTest {
protected:
    CarEffectsTest() {
        AddScene("Garage_City");
        AddScene("City_City", [] { MakeRoad(-100, 100); });
        LoadThroughCars("Garage_City");
        car = MakeCar({0, 0}, false);
        engine::DontDestroyOnLoad(car);
        carManager->SetCarInMemory(car);
    }
    engine::GameObject* car = nullptr;
};

TEST_F(CarEffectsTest, TheSpeedSoundFollowsTheSpeedOnlyOnATrack) {
    auto* source = car->AddComponent<engine::AudioSource>();
    auto* volume = car->AddComponent<core::CarSoundVolume>();
    volume->_audio = source;
    // Below 0.2 the volume drops to 0.05 and is not raised to 0.2: 7.9 gives 0.1975, so 0.05. 80
    // gives 2, cut to 1. A held car gets the least at any speed; 30 would otherwise give 0.75.
    struct Case {
        float vx;
        bool held;
        float expected;
    };
    // maxSpeed 2000: |vx / 20 * 0.5|, below 0.2 the least, above 1 the most.
    for (Case c : {Case{0, false, 0.05f}, Case{7.9f, false, 0.05f}, Case{10, false, 0.25f}, Case{-20, false, 0.5f},
                   Case{80, false, 1}, Case{30, true, 0.05f}})
        EXPECT_NEAR(volume->VolumeFor(c.vx, c.held), c.expected, 1e-5f) << c.vx;
    source->SetVolume(0.7f);
    LoadThroughCars("City_City");
    StepFrames(3);
    EXPECT_NEAR(source->volume(), 0.05f, 1e-5f) << "a standing car on a track plays at the least";
    LoadThroughCars("Garage_City");
    // A value the follow would overwrite with 0.05 for a standing car, so its survival shows that
    // nothing writes the volume here.
    source->SetVolume(0.7f);
    StepFrames(3);
    EXPECT_NEAR(source->volume(), 0.7f, 1e-5f) << "the garage stops the follow";
}

TEST_F(CarEffectsTest, ParticlesRestInTheGarageAndRunFasterWithTheCar) {
    // The car sleeps while its parts are added, so the controller wakes with the dust already
    // below it.
    car->SetActive(false);
    engine::GameObject* dust = engine::GameObject::Create("Dust", car->transform());
    auto* system = dust->AddComponent<engine::ParticleSystem>();
    auto* controller = car->AddComponent<core::ParticlesController>();
    car->SetActive(true);
    StepFrame();
    EXPECT_FALSE(dust->activeSelf());
    LoadThroughCars("City_City");
    EXPECT_TRUE(dust->activeSelf());
    EXPECT_TRUE(controller->_isSpread);
    car->GetComponent<engine::Rigidbody2D>()->SetVelocity({50, 0});
    // A step this short leaves the speed close to 50, which gives a simulation speed of about 5.
    StepFrame(0.001f);
    EXPECT_NEAR(system->main.simulationSpeed, 5.0f, 0.5f);
    LoadThroughCars("Garage_City");
    EXPECT_FALSE(dust->activeSelf());
}

} // namespace
} // namespace cars::test

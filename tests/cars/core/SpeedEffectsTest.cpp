/*
 * Tests effects that follow the car's motion: particle shapes, an animation parameter, a band
 * whose texture scrolls with the wheels, and the scrolling used by the car list. One car is built
 * in the garage and kept across loads, so the tests can watch effects switch on at the track and
 * off in the garage. For exact numbers they call the step methods directly with chosen speeds; for
 * the scene rules they load scenes and let time run.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "src/cars/core/CarMovementSimulator.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarSpeedEffects.h"
#include "src/cars/core/MoveTrack.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

class SpeedEffectsTest : public CarsTest {
protected:
    SpeedEffectsTest() {
        AddScene("City_City");
        AddScene("Garage_City");
        LoadThroughCars("Garage_City");
        car = MakeCar({0, 0}, false);
        engine::DontDestroyOnLoad(car);  // the kept car travels between garage and track
        wheel = car->GetComponent<core::CarWheel>();
    }
    engine::ParticleSystem* AddParticles(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name, car->transform());
        return go->AddComponent<engine::ParticleSystem>();
    }
    engine::GameObject* car = nullptr;
    core::CarWheel* wheel = nullptr;
};

TEST_F(SpeedEffectsTest, ParticlesRestInTheGarageAndSpreadOnTheTrack) {
    engine::ParticleSystem* dust = AddParticles("Dust");
    auto* effect = car->AddComponent<core::ParticleSpeed>();
    effect->particle = {dust};
    effect->Awake();  // the list is content: set before the component wakes in a template
    StepFrame();
    EXPECT_FALSE(dust->gameObject()->activeSelf());
    EXPECT_FALSE(effect->_isSpread);
    LoadThroughCars("City_City");
    EXPECT_TRUE(dust->gameObject()->activeSelf());
    EXPECT_TRUE(effect->_isSpread);
    LoadThroughCars("Garage_City");
    EXPECT_FALSE(dust->gameObject()->activeSelf());
}

TEST_F(SpeedEffectsTest, ParticleShapesFollowTheSpeed) {
    engine::ParticleSystem* p = AddParticles("Dust");
    auto* effect = car->AddComponent<core::ParticleSpeed>();
    effect->particle = {p};
    effect->velocityOverLifeTimeMultiplier = 2;
    effect->particlesTransitionTime = 1;  // straight to the targets
    // Expected results for one horizontal speed. For 0.02 the lifetime is 1 - 0.4 = 0.6, the rate
    // 0.04 is raised to 10, and sideways stays 0.04. For -60 the rate 120 is cut to 90 and
    // sideways -120 to -30.
    struct Case {
        float vx;
        float lifetime, rate, sideways;
    };
    // lifetime = clamp(1 - |vx / 0.05|, 0, 1); rate = clamp(|2 vx|, 10, 90); sideways = clamp(2 vx, -30, 30)
    for (const Case& c : {Case{0, 1, 10, 0}, Case{0.02f, 0.6f, 10, 0.04f}, Case{20, 0, 40, 30}, Case{-60, 0, 90, -30}}) {
        effect->Shape(c.vx, false);
        EXPECT_NEAR(p->main.startLifetimeMultiplier(), c.lifetime, 1e-4f) << c.vx;
        EXPECT_NEAR(p->emission.rateOverTimeMultiplier(), c.rate, 1e-4f) << c.vx;
        EXPECT_NEAR(p->velocityOverLifetime.xMultiplier(), c.sideways, 1e-4f) << c.vx;
        EXPECT_NEAR(p->emission.rateOverDistanceMultiplier(), 5, 1e-4f) << c.vx;
    }
    // The second argument marks a car being held, which zeroes all three outputs even at speed 20.
    effect->Shape(20, true);
    EXPECT_EQ(p->main.startLifetimeMultiplier(), 0) << "held in the air: nothing comes out";
    EXPECT_EQ(p->emission.rateOverTimeMultiplier(), 0);
    EXPECT_EQ(p->emission.rateOverDistanceMultiplier(), 0);

    effect->particlesTransitionTime = 0.05f;
    // A known start: the target is |2 x 45| = 90, and a transition of 0.05 covers a twentieth of
    // the way, giving 14.
    p->emission.SetRateOverTimeMultiplier(10);
    effect->Shape(45, false);
    EXPECT_NEAR(p->emission.rateOverTimeMultiplier(), 10 + (90 - 10) * 0.05f, 1e-4f) << "eases toward the target";

    // In this mode lifetime grows with speed instead of shrinking: 12 gives 1.2, 0 is raised to
    // 0.5 and 50 is cut to 2. The full values are expected although the transition is still 0.05,
    // so no easing applies.
    effect->_isLifeOnly = true;
    effect->_minEmission = 0.5f;
    effect->_maxEmission = 2;
    for (const auto& [vx, life] : {std::pair{0.0f, 0.5f}, std::pair{-12.0f, 1.2f}, std::pair{50.0f, 2.0f}}) {
        effect->Shape(vx, false);
        EXPECT_NEAR(p->main.startLifetimeMultiplier(), life, 1e-4f) << vx;
    }
}

TEST_F(SpeedEffectsTest, TheSpeedParameterIsClampedAndIdleOnTheTracks) {
    // Worked on a bare component, since ValueFor needs no car. The value is offset + vx / maximum,
    // clamped to 0..1: 0.25 + 10 / 40 = 0.5, while 80 gives 2.25 and is cut to 1, and -20 gives
    // -0.25 and is raised to 0.
    core::CarVelocityAnimation effect;
    effect._maxVelocity = 40;
    effect._animationOffset = 0.25f;
    for (const auto& [vx, value] : {std::pair{0.0f, 0.25f}, std::pair{10.0f, 0.5f}, std::pair{80.0f, 1.0f},
                                    std::pair{-20.0f, 0.0f}})
        EXPECT_FLOAT_EQ(effect.ValueFor(vx), value) << vx;
    LoadThroughCars("City_City");
    auto* onCar = car->AddComponent<core::CarVelocityAnimation>();
    StepFrame();
    EXPECT_FALSE(onCar->_isRightScene) << "the tracks are named City_ + game";
}

TEST_F(SpeedEffectsTest, TheBandScrollsWithTheLeadingMotorAndCoastsTheWheelsDown) {
    auto* band = car->AddComponent<core::MoveTrack>();
    auto* material = engine::Object::New<engine::Material>(engine::Shader::Find("UI/Default"));
    band->trackMaterial = material;
    band->wheels = {wheel->wheels[0], wheel->wheels[1]};
    // A maximum of 1000 makes the motor speed of 1000 a full ratio, so one step moves the offset
    // by -0.01.
    wheel->maxSpeed = 1000;
    StepFrame();
    ASSERT_NE(band->trackMaterial.get(), material) << "a copy of its own";
    engine::Material* own = band->trackMaterial.get();
    wheel->accelerate = true;
    wheel->wheels[0]->SetMotor({1000, 500});
    band->Step();
    EXPECT_NEAR(own->GetTextureOffset("_MainTex").x, -0.01f, 1e-6f);

    // Without acceleration the wheels' own spin drives the band, and a step also slows both wheels
    // by the factor 1 - dt.
    wheel->accelerate = false;
    wheel->wheels[0]->connectedBody()->SetAngularVelocity(10);
    wheel->wheels[1]->connectedBody()->SetAngularVelocity(-3);
    band->Step();
    // v = 10, then -3 at the second wheel; x 2.5 = -7.5, so the offset grows by 7.5 / 1000 x 0.01.
    EXPECT_NEAR(own->GetTextureOffset("_MainTex").x, -0.01f + 7.5f / 1000 * 0.01f, 1e-6f);
    const float dt = engine::Time::fixedDeltaTime();
    EXPECT_NEAR(wheel->wheels[0]->connectedBody()->angularVelocity(), 10 * (1 - dt), 1e-3f);
    EXPECT_NEAR(wheel->wheels[1]->connectedBody()->angularVelocity(), -3 * (1 - dt), 1e-3f);
}

TEST_F(SpeedEffectsTest, TheBandScrollsOnlyBetweenATrackAndTheNextGarage) {
    auto* band = car->AddComponent<core::MoveTrack>();
    band->trackMaterial = engine::Object::New<engine::Material>(engine::Shader::Find("UI/Default"));
    band->wheels = {wheel->wheels[0]};
    wheel->maxSpeed = 1000;
    StepFrame();
    engine::Material* own = band->trackMaterial.get();
    wheel->accelerate = true;
    wheel->wheels[0]->SetMotor({1000, 500});
    StepSeconds(0.1f);
    EXPECT_EQ(own->GetTextureOffset("_MainTex").x, 0) << "still in the garage";
    LoadThroughCars("City_City");
    // Drive state is set again after the load, so the check does not rely on it surviving the
    // change of scene.
    wheel->accelerate = true;
    wheel->wheels[0]->SetMotor({1000, 500});
    StepSeconds(0.1f);
    const float moved = own->GetTextureOffset("_MainTex").x;
    EXPECT_LT(moved, -0.02f);
    LoadThroughCars("Garage_City");
    // Read after the load and before time runs, so a single further step would show.
    const float stopped = own->GetTextureOffset("_MainTex").x;
    StepSeconds(0.1f);
    EXPECT_EQ(own->GetTextureOffset("_MainTex").x, stopped);
}

TEST_F(SpeedEffectsTest, TheListsScrollingMovesTheBandsTexture) {
    auto* band = car->AddComponent<core::MoveTrack>();
    auto* material = engine::Object::New<engine::Material>(engine::Shader::Find("UI/Default"));
    material->SetTextureOffset("_MainTex", {0.5f, 0.25f});
    band->trackMaterial = material;
    auto* simulator = car->AddComponent<core::CarMovementSimulator>();
    simulator->Initialize();
    EXPECT_NEAR(simulator->curTextureOffset.x, 0.5f, 1e-5f) << "starts from the band's offset";
    // Offset x moves by -100 times the amount: 0.01 takes 0.5 to -0.5, then -0.02 takes it to 1.5.
    // The sign of the amount sets the way, and y is untouched.
    simulator->DriveTrack(core::CarSimulationDirection::Front, 0.01f);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, -0.5f, 1e-5f);
    simulator->DriveTrack(core::CarSimulationDirection::Back, -0.02f);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 1.5f, 1e-5f);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").y, 0.25f, 1e-5f);
}

} // namespace
} // namespace cars::test

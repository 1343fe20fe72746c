/*
 * Exercises the sounds a car makes on the track: mud splashes, two kinds of bridge and the rolling
 * noise of a wheel. The fixture lays a flat road and puts one car on it, and each test adds the
 * sound component it needs. The bridge tests call the trigger callbacks themselves instead of
 * driving over a collider, so they decide when contact starts, repeats and ends. Time passes only
 * through the frame stepping calls, and the results are read from the component's fields and its
 * audio source.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/cars/core/GetOnRoad.h"
#include "src/cars/track/TrackSounds.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;

class TrackSoundsTest : public CarsTest {
protected:
    TrackSoundsTest() {
        MakeRoad(-200, 400);
        car = MakeCar({0, 0});
        StepFrames(5);
    }

    engine::Collider2D* carCollider() const { return car->GetComponent<engine::BoxCollider2D>(); }
    engine::Collider2D* wheelCollider() const { return car->transform()->Find("RearWheel")->GetComponent<engine::Collider2D>(); }

    GameObject* car = nullptr;
};

TEST_F(TrackSoundsTest, SplashesHaveRandomVolumeAndPitchAndARest) {
    auto* splashes = GameObject::Create("Splashes")->AddComponent<track::SoundMudWater>();
    EXPECT_EQ(track::SoundMudWater::instance.get(), splashes);
    splashes->PlaySplash(nullptr);
    const float first = splashes->lastPlay;
    EXPECT_GE(first, 0);
    const engine::AudioSource* source = splashes->audioSource.get();
    EXPECT_GE(source->volume(), 0);
    EXPECT_LE(source->volume(), 0.5f);
    EXPECT_GE(source->pitch(), 0.8f);
    EXPECT_LE(source->pitch(), 1.2f);
    // At 0.1 s the component is still resting, so lastPlay must not move. The next step makes it
    // 0.25 s since the first splash, and by then a new one must be accepted.
    StepSeconds(0.1f);
    splashes->PlaySplash(nullptr);
    EXPECT_EQ(splashes->lastPlay, first);
    StepSeconds(0.15f);
    splashes->PlaySplash(nullptr);
    EXPECT_GT(splashes->lastPlay, first);
}

TEST_F(TrackSoundsTest, WoodenBridgeCreaksWhileTheCarIsOnItAndFadesOnceAfter) {
    GameObject* bridge = GameObject::Create("Bridge");
    auto* creak = bridge->AddComponent<track::BridgeParticlesController>();
    StepFrame();
    const engine::AudioSource* source = creak->_source.get();
    ASSERT_NE(source, nullptr);
    creak->OnTriggerEnter2D(carCollider());
    // No frame passes between these thirty calls. The volume must have climbed to 0.3 by the end
    // of them and stopped there.
    for (int i = 0; i < 30; ++i) creak->OnTriggerStay2D(carCollider());
    EXPECT_NEAR(source->volume(), 0.3f, 1e-4f);

    // The body and a wheel both leave, then the car rolls back onto the bridge.
    creak->OnTriggerExit2D(carCollider());
    // Each exit may start a fade of its own. The new entry has to end them all, or a leftover one
    // would go on lowering the volume during the one second wait below.
    creak->OnTriggerExit2D(carCollider());
    StepSeconds(0.15f);
    creak->OnTriggerEnter2D(carCollider());
    const float back = source->volume();
    EXPECT_LT(back, 0.3f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(source->volume(), back) << "no fade left running while the car is on the bridge";

    creak->OnTriggerExit2D(carCollider());
    StepSeconds(1);
    EXPECT_LE(source->volume(), 0.0f);
}

TEST_F(TrackSoundsTest, BridgeThumpsForFastCarsAtMostEveryQuarterSecond) {
    auto* bridge = GameObject::Create("Bridge")->AddComponent<track::BridgeSounds>();
    auto* body = car->GetComponent<engine::Rigidbody2D>();
    bridge->OnTriggerEnter2D(carCollider());
    ASSERT_EQ(bridge->car.get(), body);
    int thumps = 0;
    float last = bridge->lastTime;
    // The first 30 frames run at 24 and the last 30 at 26, so the speed limit for a thump must lie
    // between them. Half a second of fast driving with 0.25 s between thumps leaves room for two.
    for (int frame = 0; frame < 60; ++frame) { // one second
        body->SetVelocity({frame < 30 ? 24.0f : 26.0f, 0});
        bridge->OnTriggerStay2D(carCollider());
        if (bridge->lastTime != last) ++thumps;
        last = bridge->lastTime;
        StepFrame();
    }
    EXPECT_GE(thumps, 1);
    EXPECT_LE(thumps, 2) << "half a second fast, a thump at most every 0.25 s";
}

TEST_F(TrackSoundsTest, RollingSoundSwellsOnlyInTheOutdoorCityScene) {
    for (const char* scene : {"City_City", "City"}) {
        engine.CreateScene(scene);
        GameObject* wheel = GameObject::Create("RearWheelSound");
        wheel->AddComponent<core::GetOnRoad>()->onRoad = true;
        auto* rolling = wheel->AddComponent<track::SoundOnRoad>();
        // A kinematic body ignores gravity and contacts, so the speed of 12 holds for the whole
        // wait.
        car->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        car->GetComponent<engine::Rigidbody2D>()->SetVelocity({12, 0});
        StepSeconds(0.5f);
        if (std::string(scene) == "City") {
            EXPECT_TRUE(rolling->isScene);
            EXPECT_NEAR(rolling->_volume, 0.5f, 0.05f);
            wheel->GetComponent<core::GetOnRoad>()->onRoad = false;
            // The swell took 0.5 s, so 0.6 s is enough for an equally fast decay to reach exactly
            // zero.
            StepSeconds(0.6f);
            EXPECT_EQ(rolling->_volume, 0) << "dies away off the road";
        } else {
            EXPECT_FALSE(rolling->isScene);
            EXPECT_EQ(rolling->_source.get(), nullptr);
        }
    }
}

} // namespace
} // namespace cars::test

/*
 * Checks the decorative pieces beside the track: a dandelion, clouds, an antenna wire, an elf,
 * cracking ice and lamps. Each test builds its piece by hand and steps frames, calls the piece's
 * own method or raises a scene event, then reads the resulting state. Contacts are simulated by
 * passing the car's collider straight to OnTriggerEnter2D, so the car need not be anywhere near.
 * Where animation matters, a RecordingAnimator keeps the calls as text to compare.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RecordingAnimator.h"
#include "src/cars/track/MovingScenery.h"
#include "src/cars/track/SceneryEvents.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;

class SceneryTest : public CarsTest {
protected:
    SceneryTest() {
        MakeRoad(-200, 400);
        car = MakeCar({0, 0});
        StepFrames(5);
    }

    engine::Collider2D* carCollider() const { return car->GetComponent<engine::BoxCollider2D>(); }

    GameObject* car = nullptr;
};

TEST_F(SceneryTest, DandelionBlowsOncePerWaitAndComesBackAfterItsReset) {
    GameObject* object = GameObject::Create("Dandelion");
    // The object stays inactive while it is put together, so the dandelion wakes with its children
    // and particle system in place. Nothing hands it the Head; it has to find that among its
    // children.
    object->SetActive(false);
    GameObject::Create("Stem", object->transform());
    GameObject* head = GameObject::Create("Head", object->transform());
    auto* seeds = GameObject::Create("Seeds", object->transform())->AddComponent<engine::ParticleSystem>();
    seeds->velocityOverLifetime.x = engine::MinMaxCurve(0.25f);
    auto* dandelion = object->AddComponent<track::Dandelion>();
    dandelion->dandelionParticle = seeds;
    object->SetActive(true);

    // The seeds take their drift from the car's speed at contact: here 10 turns the resting 0.25
    // into 2.
    car->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});
    dandelion->OnTriggerEnter2D(carCollider());
    EXPECT_FALSE(head->activeSelf());
    EXPECT_FLOAT_EQ(seeds->velocityOverLifetime.x.constant, 2);
    StepSeconds(5);
    head->SetActive(true); // a second contact within the wait must not blow it again
    dandelion->OnTriggerEnter2D(carCollider());
    EXPECT_TRUE(head->activeSelf());
    // Hidden again by hand, so that only the reset can bring it back. The two waits add up to 10
    // seconds, just past the reset at 9.9.
    head->SetActive(false);
    StepSeconds(5);
    EXPECT_TRUE(head->activeSelf()) << "reset after 9.9 seconds";
    EXPECT_FLOAT_EQ(seeds->velocityOverLifetime.x.constant, 0.25f);
    EXPECT_EQ(dandelion->delay, 0);
    dandelion->OnTriggerEnter2D(carCollider());
    EXPECT_FALSE(head->activeSelf());
}

TEST_F(SceneryTest, CloudWrapsOnlyBeyondItsRange) {
    GameObject* generatorObject = GameObject::Create("Clouds");
    generatorObject->AddComponent<track::CloudsGenerator>();
    GameObject* cameraObject = GameObject::Create("Camera");
    // Speed 0 isolates the wrap: at exactly 30 from the camera the cloud stays, while at 30.01 it
    // jumps to +30. Its height must not change.
    for (const float dx : {-30.0f, -30.01f}) {
        GameObject* cloudObject = GameObject::Create("Cloud");
        cloudObject->transform()->SetPosition({dx, 8, 1});
        auto* cloud = cloudObject->AddComponent<track::Cloud>();
        cloud->Initialize(cameraObject->transform(), 30, 0);
        StepFrame();
        const float x = cloudObject->transform()->position().x;
        EXPECT_FLOAT_EQ(x, dx == -30.0f ? -30.0f : 30.0f) << "wrapped to the camera's other side only beyond the range";
        EXPECT_EQ(cloudObject->transform()->position().y, 8);
        engine::Object::Destroy(cloudObject);
    }
    GameObject* drifting = GameObject::Create("Cloud");
    auto* cloud = drifting->AddComponent<track::Cloud>();
    // With speed -4 the cloud drifts left by 4 units in a second, far from the range of 30, so no
    // wrap disturbs the result.
    cloud->Initialize(cameraObject->transform(), 30, -4);
    StepSeconds(1);
    EXPECT_NEAR(drifting->transform()->position().x, -4, 0.1f);
}

TEST_F(SceneryTest, AntennaWireRunsBetweenItsEnds) {
    GameObject* antenna = GameObject::Create("Antenna");
    antenna->transform()->SetPosition({5, 0, 0});
    auto* line = antenna->AddComponent<engine::LineRenderer>();
    auto* body = antenna->AddComponent<track::AntenaBody>();
    GameObject* top = GameObject::Create("Top", antenna->transform());
    top->transform()->SetLocalPosition({0, 3, 0});
    GameObject* mount = GameObject::Create("Mount", antenna->transform());
    mount->transform()->SetLocalPosition({1, 0, 0});
    body->_top = top->transform();
    body->_mount = mount->transform();
    StepFrame();
    // Point 0 is the top and point 1 the mount. In world space the mount lies at 5 + 1 = 6; with
    // useLocal the line takes its local x of 1 instead.
    EXPECT_EQ(line->GetPosition(0).x, 5);
    EXPECT_EQ(line->GetPosition(1).x, 6);
    body->useLocal = true;
    StepFrame();
    EXPECT_EQ(line->GetPosition(1).x, 1);
}

TEST_F(SceneryTest, ElfWalksOffOnItsOwnAndCheersForTheCar) {
    GameObject* piece = GameObject::Create("Piece");
    GameObject* elfObject = GameObject::Create("Elf", piece->transform());
    auto* animator = elfObject->AddComponent<engine::RecordingAnimator>();
    animator->SetEnabled(false);
    auto* elf = elfObject->AddComponent<track::ElfController>();
    elf->speed = 2;
    elf->Enable();
    // Once detached from its piece, the elf keeps walking wherever that piece goes, and it covers
    // 2 units in a second at speed 2.
    EXPECT_EQ(elfObject->transform()->parent(), nullptr);
    EXPECT_TRUE(animator->enabled());
    StepSeconds(1);
    EXPECT_NEAR(elfObject->transform()->position().x, 2, 0.1f);
    elf->OnTriggerEnter2D(carCollider());
    EXPECT_TRUE(animator->Called("SetTrigger(Happy)"));
}

TEST_F(SceneryTest, CrackTriggerCarriesTheEventsNumber) {
    GameObject* object = GameObject::Create("Ice");
    auto* animator = object->AddComponent<engine::RecordingAnimator>();
    // The event's number is appended to the trigger name, so 2 fires crack2. An animator needs one
    // trigger for each number its events send.
    object->AddComponent<track::CrackAnimation>()->SetIntAnimation(2);
    EXPECT_TRUE(animator->Called("SetTrigger(crack2)"));
}

TEST_F(SceneryTest, TrackLightsShineOnTracksOnly) {
    GameObject* object = GameObject::Create("Lamp");
    object->SetActive(false);
    // The lights are a separate object, not a child of the lamp, so they outlive it and can show
    // below whether a destroyed lamp still reacts to the garage event.
    GameObject* lights = GameObject::Create("Lights");
    object->AddComponent<track::DeactivatingLight>()->_lights = lights;
    object->SetActive(true);
    core::CarScenesManager::onGarageLoaded.Raise();
    EXPECT_FALSE(lights->activeSelf());
    core::CarScenesManager::onTrackLoaded.Raise();
    EXPECT_TRUE(lights->activeSelf());
    engine::Object::Destroy(object);
    StepFrame();
    core::CarScenesManager::onGarageLoaded.Raise();
    EXPECT_TRUE(lights->activeSelf()) << "unsubscribed when destroyed";
}

} // namespace
} // namespace cars::test

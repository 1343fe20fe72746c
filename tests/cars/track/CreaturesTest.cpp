/*
 * Checks animals that react to the car: a penguin knocked into the air and creatures whose
 * animation restarts on contact. The penguin is hit through real physics, with the car driven into
 * it frame by frame, while its landing and the other contacts are triggered by hand. The tests
 * follow state across frames, because components that are taken off an object are looked for one
 * frame later.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RecordingAnimator.h"
#include "src/cars/track/Creatures.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;

class CreaturesTest : public CarsTest {
protected:
    CreaturesTest() {
        road = MakeRoad(-200, 400);
        car = MakeCar({0, 0});
        StepFrames(10);
    }

    // Sets each body of the car, wheels included, since a single pushed body would be held back by
    // the others. Vertical speed is kept so that gravity and suspension go on working.
    void SetCarSpeed(float vx) {
        for (auto* rb : car->GetComponentsInChildren<engine::Rigidbody2D>()) rb->SetVelocity({vx, rb->velocity().y});
    }

    GameObject* road = nullptr;
    GameObject* car = nullptr;
};

TEST_F(CreaturesTest, CarKnocksThePenguinIntoTheAirOnceAndItLandsOnTheRoad) {
    GameObject* object = GameObject::Create("Penguin");
    object->transform()->SetPosition({5, 0.6f, 0});
    object->AddComponent<engine::CapsuleCollider2D>();
    object->AddComponent<engine::Rigidbody2D>()->SetMass(0.3f);
    auto* animator = object->AddComponent<engine::RecordingAnimator>();
    auto* penguin = object->AddComponent<track::Penguin>();
    StepFrame();
    EXPECT_TRUE(object->GetComponent<engine::Rigidbody2D>()->freezeRotation());

    // The speed is renewed every frame against friction and stops at the first hit; 120 frames
    // bound the wait if no contact happens.
    for (int i = 0; i < 120 && !penguin->_isAnimate; ++i) {
        SetCarSpeed(5);
        StepFrame();
    }
    ASSERT_TRUE(penguin->_isAnimate);
    EXPECT_TRUE(animator->Called("SetBool(isFly,true)"));
    EXPECT_GE(penguin->forceOnCollision.x, 30);
    EXPECT_LE(penguin->forceOnCollision.x, 39);
    // The collider's removal takes effect by the next frame, so it can't be checked right after
    // the hit.
    StepFrame();
    EXPECT_EQ(object->GetComponent<engine::CapsuleCollider2D>(), nullptr) << "the car no longer hits it";
    auto* body = object->GetComponent<engine::Rigidbody2D>();
    EXPECT_GT(body->velocity().x, 0) << "flies the car's way";
    EXPECT_FALSE(body->freezeRotation());
    // Remembers the force of the first knock. A second PenguinFly() that chose a new one would
    // show up as a difference.
    const float knocked = penguin->forceOnCollision.x;
    penguin->PenguinFly();
    EXPECT_EQ(penguin->forceOnCollision.x, knocked) << "flies once";

    GameObject* landing = GameObject::Create("Ground");
    // Landing is recognised on an object tagged Road, so a bare collider with that tag is enough
    // here.
    landing->tag = "Road";
    penguin->OnTriggerEnter2D(landing->AddComponent<engine::BoxCollider2D>());
    EXPECT_TRUE(animator->Called("SetBool(isFly,false)"));
    StepFrame();
    EXPECT_EQ(object->GetComponent<engine::Rigidbody2D>(), nullptr) << "stays where it landed";
}

TEST_F(CreaturesTest, ContactAnimationRestartsExceptAFlyingPigeon) {
    struct Case {
        const char* name;
        bool animatorOn;
        bool restarts;
    };
    // The name and the animator state decide together: PigeonAnim with a running animator is left
    // alone, with a stopped one it restarts, and Sheep restarts even while running.
    for (const Case c : {Case{"PigeonAnim", true, false}, Case{"PigeonAnim", false, true}, Case{"Sheep", true, true}}) {
        GameObject* object = GameObject::Create(c.name);
        auto* animator = object->AddComponent<engine::RecordingAnimator>();
        auto* play = object->AddComponent<track::PlayAnimation>();
        StepFrame();
        animator->SetEnabled(c.animatorOn);
        animator->calls.clear();
        play->OnTriggerEnter2D(car->GetComponent<engine::BoxCollider2D>());
        EXPECT_EQ(animator->Called("Rebind()"), c.restarts) << c.name << " " << c.animatorOn;
        EXPECT_TRUE(animator->enabled());
        // Deactivating the object must leave its animator off, whichever way the contact went.
        object->SetActive(false);
        EXPECT_FALSE(animator->enabled());
        engine::Object::Destroy(object);
    }
}

} // namespace
} // namespace cars::test

/*
 * Checks the things a car meets on the road: stars, shooting stars, balloons, water and trees.
 * Contacts are made by calling the trigger handlers with one of the car's colliders or a
 * stand-alone one, and time is then stepped to watch tweens, delays and destruction. The fixture
 * supplies a settled car, and particle systems are handed over stopped, so one found playing was
 * started by the prop under test. Speed limits are checked with values just below and exactly on
 * them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RecordingAnimator.h"
#include "engine/render/TrailRenderer.h"
#include "src/cars/track/BalloonExplode.h"
#include "src/cars/track/FallingStar.h"
#include "src/cars/track/LeavesAndSplashes.h"
#include "src/cars/track/StarOnRoad.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;

class PickupsTest : public CarsTest {
protected:
    PickupsTest() {
        MakeRoad(-200, 400);
        car = MakeCar({0, 0});
        StepSeconds(2);
    }

    // The box on the car's root object, meaning the body and not a wheel.
    engine::Collider2D* carCollider() const { return car->GetComponent<engine::BoxCollider2D>(); }

    // Stops the new system explicitly, so isPlaying() is false until a prop plays it. Without a
    // parent the particles stand free in the scene.
    static engine::ParticleSystem* MakeParticles(const char* name, engine::Transform* parent = nullptr) {
        auto* particles = GameObject::Create(name, parent)->AddComponent<engine::ParticleSystem>();
        particles->Stop();
        return particles;
    }

    GameObject* car = nullptr;
};

TEST_F(PickupsTest, StarIsCollectedOnceAndGoneThreeSecondsAfterTheFirstTouch) {
    GameObject* object = GameObject::Create("Star");
    // Inactive while the picture and the burst are attached, so the star starts up with both in
    // place.
    object->SetActive(false);
    object->transform()->SetPosition({10, 3, 0});
    auto* star = object->AddComponent<track::StarOnRoad>();
    GameObject* picture = GameObject::Create("Picture", object->transform());
    star->star = picture;
    star->particle = MakeParticles("Burst", object->transform());
    object->SetActive(true);
    StepSeconds(0.5f);
    EXPECT_NE(picture->transform()->localScale().x, 1) << "pulses while it waits";

    star->OnTriggerEnter2D(carCollider());
    EXPECT_TRUE(star->_isCatched);
    EXPECT_TRUE(star->particle->isPlaying());
    // Stopped by hand so that a second burst would be visible after the next touch.
    star->particle->Stop();
    StepSeconds(1);
    star->OnTriggerEnter2D(carCollider());
    EXPECT_FALSE(star->particle->isPlaying()) << "collected only once";
    EXPECT_FALSE(picture->activeSelf()) << "the picture pops and hides";
    // Counting from the first touch, one second has passed. The checks fall at 1 + 1.8 = 2.8
    // seconds, when the star still exists, and at 3.2, when it is gone. A removal timer restarted
    // by the second touch would run until 4 and fail the last check.
    engine::Ref<GameObject> held(object);
    StepSeconds(1.8f);
    EXPECT_TRUE(held);
    StepSeconds(0.4f);
    EXPECT_FALSE(held);
}

TEST_F(PickupsTest, IdleStarResetsWhenItsPieceIsSwitchedOff) {
    GameObject* object = GameObject::Create("Star");
    object->SetActive(false);
    object->transform()->SetLocalPosition({10, 3, 0});
    auto* star = object->AddComponent<track::StarOnRoad>();
    star->canMove = true;
    GameObject* picture = GameObject::Create("Picture", object->transform());
    star->star = picture;
    object->SetActive(true);
    StepSeconds(0.6f);
    EXPECT_NE(object->transform()->localPosition().y, 3);
    // Switching off must put back the exact starting height and scale, not just stop the movement;
    // otherwise a reused piece would show its star displaced.
    object->SetActive(false);
    EXPECT_EQ(object->transform()->localPosition().y, 3);
    EXPECT_EQ(picture->transform()->localScale().x, 1);
    // Time goes on while the object is inactive, so a tween that was still alive would move the
    // star from its height again.
    StepSeconds(0.5f);
    EXPECT_EQ(object->transform()->localPosition().y, 3) << "no idle tween left running";
}

TEST_F(PickupsTest, ShootingStarFliesAwayFromTheCar) {
    struct Case {
        float carX;
        float endX, tailX, angle;
    };
    // The star stands at x 10; the car on its left or on its right.
    for (const Case c : {Case{0, 6, 1, 30}, Case{20, -6, -1, 210}}) {
        car->transform()->SetPosition({c.carX, 1.1f, 0});
        GameObject* object = GameObject::Create("ShootingStar");
        object->SetActive(false);
        object->transform()->SetPosition({10, 5, 0});
        object->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
        auto* falling = object->AddComponent<track::FallingStar>();
        GameObject* tail = GameObject::Create("Tail", object->transform());
        tail->transform()->SetLocalPosition({1, 0.5f, 0});
        GameObject* picture = GameObject::Create("Picture", object->transform());
        falling->_tail = tail;
        falling->_star = picture;
        falling->_trail = tail->AddComponent<engine::TrailRenderer>();
        // Switched off first, so an emitting trail after the contact is the script's doing.
        falling->_trail->emitting = false;
        falling->_explosionParticles = MakeParticles("Explosion", object->transform());
        falling->_starRotation = 30;
        // The fall takes 0.9 seconds; the 1.5 seconds waited below leave time for the explosion
        // and for the picture to shrink away.
        falling->_fallDuration = 0.9f;
        falling->_xEndPosition = 6;
        falling->_yEndPosition = -2;
        object->SetActive(true);
        StepFrame();
        EXPECT_EQ(picture->transform()->localScale().x, 0);

        falling->OnTriggerEnter2D(carCollider());
        // The collider goes off within the handler itself, before any frame runs, so a second
        // contact cannot start the flight again.
        EXPECT_FALSE(object->GetComponent<engine::Collider2D>()->enabled());
        StepFrame();
        EXPECT_TRUE(falling->_trail->emitting);
        EXPECT_NEAR(tail->transform()->localPosition().x, c.tailX, 1e-5f);
        EXPECT_NEAR(picture->transform()->eulerAngles().z, c.angle, 1e-3f);
        StepSeconds(1.5f);
        // The end values are compared with the local position itself, so they are a destination
        // and not an offset from the starting x of 10.
        EXPECT_NEAR(object->transform()->localPosition().x, c.endX, 1e-4f) << c.carX;
        EXPECT_NEAR(object->transform()->localPosition().y, -2, 1e-4f);
        EXPECT_FALSE(falling->_trail->emitting);
        EXPECT_TRUE(falling->_explosionParticles->isPlaying());
        EXPECT_NEAR(picture->transform()->localScale().x, 0, 1e-4f);
        engine::Object::Destroy(object);
        // Gives the destruction a frame, so the old star is gone before the next case moves the
        // car.
        StepFrame();
    }
}

TEST_F(PickupsTest, BalloonBurstsForTheCarsLayerTheFireCraneAndATap) {
    struct Case {
        const char* layer;
        const char* tag;
        bool bursts;
    };
    // Either the "Cars" layer or the "FireCrane" tag is enough. The "Car" tag on the default layer
    // is not, so the layer counts for cars and not their tag.
    const Case cases[] = {{"Cars", "Untagged", true}, {"Default", "FireCrane", true}, {"Default", "Car", false}, {"Road", "Road", false}};
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create("Balloon");
        auto* animator = object->AddComponent<engine::RecordingAnimator>();
        auto* balloon = object->AddComponent<track::BalloonExplode>();
        StepFrame();
        GameObject* other = GameObject::Create("Other");
        other->layer = engine::LayerMask::NameToLayer(c.layer);
        other->tag = c.tag;
        balloon->OnTriggerEnter2D(other->AddComponent<engine::BoxCollider2D>());
        EXPECT_EQ(animator->Called("SetTrigger(Boom)"), c.bursts) << c.layer << " " << c.tag;
        // Without clearing, a burst recorded for the contact would also satisfy the tap check.
        animator->calls.clear();
        balloon->OnMouseDown();
        EXPECT_TRUE(animator->Called("SetTrigger(Boom)"));
        engine::Ref<GameObject> held(object);
        // The test calls DestroyBalloon itself and steps a frame for the destruction to take
        // effect.
        balloon->DestroyBalloon();
        StepFrame();
        EXPECT_FALSE(held);
        engine::Object::Destroy(other);
    }
}

TEST_F(PickupsTest, WaterSplashesForFastWheelsOnlyOncePerDelay) {
    GameObject* water = GameObject::Create("Water");
    auto* splashes = water->AddComponent<track::WaterParticles>();
    splashes->splash = MakeParticles("Splash", water->transform());
    splashes->offset = {0, 0.5f, 0};
    auto* body = car->GetComponent<engine::Rigidbody2D>();
    auto* rearWheel = car->transform()->Find("RearWheel")->GetComponent<engine::Collider2D>();
    struct Case {
        float vx;
        bool splashes;
    };
    // The limit of 6 is inclusive and holds in both directions: 5.9 stays dry, 6 and -6 splash.
    for (const Case c : {Case{5.9f, false}, Case{6, true}, Case{-6, true}}) {
        splashes->splash->Stop();
        // Set on the body right before the call with no step between, because friction would take
        // a speed of exactly 6 below the limit.
        body->SetVelocity({c.vx, 0});
        splashes->OnTriggerStay2D(rearWheel);
        EXPECT_EQ(splashes->splash->isPlaying(), c.splashes) << c.vx;
        if (c.splashes) {
            // The splash is moved to the wheel that touched the water and raised by the offset of
            // 0.5.
            EXPECT_NEAR(splashes->splash->transform()->position().y, rearWheel->transform()->position().y + 0.5f, 1e-4f);
            splashes->splash->Stop();
            // Half a second is still within the delay. With the 1.1 seconds at the end of the
            // loop, the next case comes 1.6 seconds after this splash, when it may play again.
            StepSeconds(0.5f);
            body->SetVelocity({c.vx, 0});
            splashes->OnTriggerStay2D(rearWheel);
            EXPECT_FALSE(splashes->splash->isPlaying()) << "within the delay";
        }
        StepSeconds(1.1f);
    }
}

TEST_F(PickupsTest, LeavesFallForFastWheelsNotForTheBody) {
    GameObject* tree = GameObject::Create("Tree");
    tree->transform()->SetPosition({30, 0, 0});
    auto* fall = tree->AddComponent<track::TreeLeafFall>();
    fall->leaf = MakeParticles("Leaves");
    fall->offset = {0, 4, 0};
    auto* body = car->GetComponent<engine::Rigidbody2D>();
    struct Case {
        const char* part;
        float vx;
        bool falls;
    };
    // The body at 8 is faster than needed and still drops no leaves, so the part matters. For a
    // wheel the limit of 5 is inclusive: 4.9 fails and 5 passes.
    for (const Case c : {Case{"TestCar", 8, false}, Case{"FrontWheel", 4.9f, false}, Case{"FrontWheel", 5, true}}) {
        fall->leaf->Stop();
        body->SetVelocity({c.vx, 0});
        // The comparison goes through std::string because comparing two const char pointers would
        // compare addresses. "TestCar" stands for the car's root, which is used directly, while
        // the wheels are looked up among its children.
        engine::Transform* part = c.part == std::string("TestCar") ? car->transform() : car->transform()->Find(c.part);
        fall->OnTriggerStay2D(part->GetComponent<engine::Collider2D>());
        EXPECT_EQ(fall->leaf->isPlaying(), c.falls) << c.part << " " << c.vx;
        if (c.falls) {
            // The tree stands at y 0 and the offset is 4, hence a height of 4.
            EXPECT_NEAR(fall->leaf->transform()->position().y, 4, 1e-4f);
        }
        StepSeconds(1.1f);
    }
}

} // namespace
} // namespace cars::test

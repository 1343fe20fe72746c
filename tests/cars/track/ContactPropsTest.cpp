/*
 * Checks how roadside props answer a car that touches them. The fixture gives each test a road and
 * a settled car; the test then builds a prop, adds the behaviour under test and calls its trigger
 * callback by hand with a collider of the car. Results are read from particle systems, transforms
 * and a recording animator that keeps its calls as text. Where the car's motion matters, its
 * velocity has to be set just before the callback, and time is stepped afterwards so that the
 * reaction can play out.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RecordingAnimator.h"
#include "src/cars/track/ContactProps.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;

class ContactPropsTest : public CarsTest {
protected:
    // The ten frames let the car come to rest on the road, so that the velocity a test sets is not
    // mixed with the drop after spawning.
    ContactPropsTest() {
        MakeRoad(-200, 400);
        car = MakeCar({0, 0});
        body = car->GetComponent<engine::Rigidbody2D>();
        StepFrames(10);
    }

    engine::Collider2D* carCollider() const { return car->GetComponent<engine::BoxCollider2D>(); }
    // The result of Find is used without a null check, so the car built by MakeCar must keep a
    // child named RearWheel that carries a collider.
    engine::Collider2D* wheelCollider() const { return car->transform()->Find("RearWheel")->GetComponent<engine::Collider2D>(); }

    // The trigger box lets a prop also serve as the foreign collider in a test, as the ball does
    // for the cones.
    static GameObject* MakeProp(const char* name) {
        GameObject* prop = GameObject::Create(name);
        prop->transform()->SetPosition({10, 1, 0});
        auto* box = prop->AddComponent<engine::BoxCollider2D>();
        box->SetIsTrigger(true);
        return prop;
    }
    // Stopped at once, so that a later isPlaying() can be put down to the prop and not to the
    // system's own start.
    static engine::ParticleSystem* MakeParticles(GameObject* parent) {
        auto* p = GameObject::Create("Particles", parent->transform())->AddComponent<engine::ParticleSystem>();
        p->Stop();
        return p;
    }

    GameObject* car = nullptr;
    engine::Rigidbody2D* body = nullptr;
};

// Runs both rolling directions: 3 must give a sideways particle force of 0.7, and -3 the mirrored
// -0.7.
TEST_F(ContactPropsTest, GiftBurstsTheWayTheWheelRolls) {
    for (const float vx : {3.0f, -3.0f}) {
        GameObject* holder = GameObject::Create("Holder");
        GameObject* giftObject = MakeProp("Gift");
        // The gift switches itself off when it bursts. Its particles therefore hang on the shared
        // holder as a sibling; as a child of the gift they would go inactive with it.
        giftObject->transform()->SetParent(holder->transform());
        auto* gift = giftObject->AddComponent<track::GiftExploding>();
        gift->explode = MakeParticles(holder);
        // The velocity goes to the body the wheel collider belongs to, because that is the
        // collider handed to the gift.
        wheelCollider()->attachedRigidbody()->SetVelocity({vx, 0});
        gift->OnTriggerEnter2D(wheelCollider());
        EXPECT_TRUE(gift->explode->isPlaying());
        EXPECT_TRUE(gift->explode->forceOverLifetime.enabled);
        EXPECT_FLOAT_EQ(gift->explode->forceOverLifetime.x.constant, vx > 0 ? 0.7f : -0.7f);
        EXPECT_FALSE(giftObject->activeSelf());
        // Destroying the holder takes the gift and particles along, and the extra frame lets the
        // removal finish before the next direction is set up.
        engine::Object::Destroy(holder);
        StepFrame();
    }
}

TEST_F(ContactPropsTest, ConesFireOnEveryCarEntryOnly) {
    GameObject* object = MakeProp("Cones");
    auto* cones = object->AddComponent<track::ConesFirework>();
    cones->ConeFirework = MakeParticles(object);
    cones->ConeFirework3 = MakeParticles(object);
    GameObject* ball = MakeProp("Ball");
    // A collider that is no part of a car must leave the fireworks still. This comes first, while
    // neither system has been played.
    cones->OnTriggerEnter2D(ball->GetComponent<engine::Collider2D>());
    EXPECT_FALSE(cones->ConeFirework->isPlaying());
    for (int entry = 0; entry < 2; ++entry) {
        cones->OnTriggerEnter2D(carCollider());
        EXPECT_TRUE(cones->ConeFirework->isPlaying());
        EXPECT_TRUE(cones->ConeFirework3->isPlaying());
        // Both are stopped again so that the second entry has to restart them; a prop that fired a
        // single time would fail on the second pass.
        cones->ConeFirework->Stop();
        cones->ConeFirework3->Stop();
    }
}

// Covers a standing car, which sets the flag but leaves the angle at 0, and then a car moving
// left, which tilts the post until it leaves.
TEST_F(ContactPropsTest, PostLeansAfterAMovingCarAndBackWhenItLeaves) {
    GameObject* object = MakeProp("Post");
    auto* post = object->AddComponent<track::AnimationObjectOnDetect>();
    body->SetVelocity({0, 0});
    post->OnTriggerEnter2D(carCollider());
    EXPECT_TRUE(post->isAnimation) << "a standing car marks it without turning it";
    StepSeconds(1);
    EXPECT_NEAR(object->transform()->eulerAngles().z, 0, 1e-3f);
    post->OnTriggerExit2D(carCollider());
    EXPECT_FALSE(post->isAnimation);

    body->SetVelocity({-4, 0});
    post->OnTriggerEnter2D(carCollider());
    StepSeconds(2.1f);
    // Euler angles are reported from 0 to 360, so a lean of -10 degrees reads as 350.
    EXPECT_NEAR(object->transform()->eulerAngles().z, 350, 1e-2f);
    post->OnTriggerExit2D(carCollider());
    StepSeconds(0.6f);
    const float z = object->transform()->eulerAngles().z;
    // An angle just under zero reads as nearly 360; 359.995, for example, is folded to -0.005
    // before the comparison.
    EXPECT_NEAR(z > 180 ? z - 360 : z, 0, 1e-2f);
}

TEST_F(ContactPropsTest, FlagsSwingTheCarsWayAndFlapBack) {
    GameObject* object = MakeProp("Flags");
    auto* animator = object->AddComponent<engine::RecordingAnimator>();
    auto* flags = object->AddComponent<track::CurveFlags>();
    StepFrame();
    // Not quite zero on purpose: a car creeping at 0.005 must still count as standing.
    body->SetVelocity({0.005f, 0});
    flags->OnTriggerEnter2D(carCollider());
    StepSeconds(0.5f);
    // Called() searches the calls recorded so far, so this negative check has to come before the
    // first entry at real speed.
    EXPECT_FALSE(animator->Called("SetFloat(value,1)")) << "a standing car does not swing them";

    body->SetVelocity({2, 0});
    flags->OnTriggerEnter2D(carCollider());
    StepSeconds(0.35f);
    EXPECT_TRUE(animator->Called("SetFloat(value,1)"));
    StepSeconds(3.1f);
    // The animator value is 1 for a car going right, 0 for one going left and 0.5 at rest. The
    // last recorded call shows where the flapping ended.
    EXPECT_EQ(animator->calls.back(), "SetFloat(value,0.5)") << "flapped back to rest";

    body->SetVelocity({-2, 0});
    flags->OnTriggerEnter2D(carCollider());
    StepSeconds(0.35f);
    EXPECT_TRUE(animator->Called("SetFloat(value,0)"));
}

// A switched-off animator pops whatever its state; a running one pops just from MoleInHole, so a
// mole already playing Mole is not restarted.
TEST_F(ContactPropsTest, MolePopsOutOnlyFromItsHole) {
    struct Case {
        bool animatorOn;
        const char* state;
        bool pops;
    };
    for (const Case c : {Case{false, "Mole", true}, Case{true, "MoleInHole", true}, Case{true, "Mole", false}}) {
        GameObject* object = MakeProp("Mole");
        auto* animator = object->AddComponent<engine::RecordingAnimator>();
        auto* mole = object->AddComponent<track::Mole>();
        StepFrame();
        animator->SetEnabled(c.animatorOn);
        animator->ScriptCurrentState(0, c.state);
        // Drops the calls recorded during start-up, so that a Play found below comes from this
        // entry.
        animator->calls.clear();
        mole->OnTriggerEnter2D(carCollider());
        EXPECT_EQ(animator->Called("Play(Mole,-1,-inf)"), c.pops) << c.state;
        // Expected to be on in all three cases: popping switches a stopped animator on, and a
        // refused pop leaves a running one alone.
        EXPECT_EQ(animator->enabled(), c.animatorOn || c.pops);
        object->SetActive(false);
        EXPECT_FALSE(animator->enabled()) << "switched off with its piece";
        engine::Object::Destroy(object);
    }
}

TEST_F(ContactPropsTest, ContactAnimationAsParameterOrOnce) {
    GameObject* swing = MakeProp("Swing");
    // Kept inactive until the parameter name is set, so that start-up code run on activation sees
    // the finished setup.
    swing->SetActive(false);
    auto* swingAnimator = swing->AddComponent<engine::RecordingAnimator>();
    auto* swingProp = swing->AddComponent<track::OnColliderPlayAnimation>();
    swingProp->boolParameterValue = "Go";
    swing->SetActive(true);
    swingProp->OnTriggerEnter2D(carCollider());
    EXPECT_TRUE(swingAnimator->Called("SetBool(Go,true)"));
    swingProp->OnTriggerExit2D(carCollider());
    EXPECT_TRUE(swingAnimator->Called("SetBool(Go,false)"));

    GameObject* once = MakeProp("Once");
    once->SetActive(false);
    auto* onceAnimator = once->AddComponent<engine::RecordingAnimator>();
    auto* onceProp = once->AddComponent<track::OnColliderPlayAnimation>();
    onceProp->isPlayOnce = true;
    once->SetActive(true);
    // In play-once mode activation holds the animator off, and the first contact releases it.
    EXPECT_FALSE(onceAnimator->enabled());
    onceProp->OnTriggerEnter2D(carCollider());
    EXPECT_TRUE(onceAnimator->enabled());
    // With its collider off, the prop can't be triggered a second time.
    EXPECT_FALSE(once->GetComponent<engine::Collider2D>()->enabled());

    // With no animator on the object the component switches itself off as soon as it is added.
    auto* bare = MakeProp("Bare")->AddComponent<track::OnColliderPlayAnimation>();
    EXPECT_FALSE(bare->enabled());
}

TEST_F(ContactPropsTest, AnimatorRunsOnlyInTheOutdoorCityScene) {
    for (const char* scene : {"City_City", "City"}) {
        engine.CreateScene(scene);
        GameObject* object = GameObject::Create("Lamp");
        auto* animator = object->AddComponent<engine::RecordingAnimator>();
        object->AddComponent<track::AnimatorEnable>()->animator = animator;
        StepFrame();
        // The scene name is wrapped in std::string because comparing two char pointers would
        // compare addresses, not text.
        EXPECT_EQ(animator->enabled(), std::string(scene) == "City") << scene;
    }
}

} // namespace
} // namespace cars::test

/*
 * Checks what happens when the car meets the things on the track: speed strips, jump pads, cakes,
 * a chaser, trigger relays, caves and a shifted centre of mass. The fixture settles a car on a
 * road and links a driver with a RecordingAnimator to its CarWheel, so a test can read the
 * driver's reactions as text. Most tests hand a collider directly to the obstacle's trigger method
 * and keep the obstacle far from the car, so that physics adds no contacts of its own. The jump
 * pad is the exception, as the car really drives over it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RecordingAnimator.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/track/CakeSplash.h"
#include "src/cars/track/Cave.h"
#include "src/cars/track/CenterOfMass.h"
#include "src/cars/track/SpeedUps.h"
#include "src/cars/track/Stalker.h"
#include "src/cars/track/Trampline.h"
#include "src/cars/track/TriggerEventController.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;

class TrackObstaclesTest : public CarsTest {
protected:
    TrackObstaclesTest() {
        MakeRoad(-200, 400);
        car = MakeCar({0, 0});
        wheel = car->GetComponent<core::CarWheel>();
        body = car->GetComponent<engine::Rigidbody2D>();
        GameObject* driver = GameObject::Create("Driver", car->transform()->Find("Hero"));
        heroAnimator = driver->AddComponent<engine::RecordingAnimator>();
        hero = driver->AddComponent<core::HeroAnimation>();
        hero->heroAnimator = heroAnimator;
        // Joins the driver to the car. The obstacles are given nothing but the car's collider, so
        // they have to reach the driver's animation through the car.
        wheel->heroAnimation = hero;
        StepFrames(30); // settle on the road
    }

    engine::Collider2D* carCollider() const { return car->GetComponent<engine::BoxCollider2D>(); }

    // Sets the wheels along with the body, so that they do not drag against each other. The
    // vertical speed is kept because the jump pad test calls this every frame, and zeroing it
    // would cancel the launch.
    void SetCarSpeed(float vx) {
        for (auto* rb : car->GetComponentsInChildren<engine::Rigidbody2D>()) rb->SetVelocity({vx, rb->velocity().y});
    }

    static GameObject* MakeTrigger(const char* name, float x, engine::Vector2 size = {1, 4}) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition({x, 1, 0});
        auto* box = object->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return object;
    }

    // Counts every recorded call that contains the fragment, over the whole life of the fixture.
    // Compare it with an earlier count when a test triggers more than one reaction.
    int HeroPlays(std::string_view fragment) const {
        int n = 0;
        for (const auto& call : heroAnimator->calls)
            if (call.find(fragment) != std::string::npos) ++n;
        return n;
    }

    GameObject* car = nullptr;
    core::CarWheel* wheel = nullptr;
    engine::Rigidbody2D* body = nullptr;
    core::HeroAnimation* hero = nullptr;
    engine::RecordingAnimator* heroAnimator = nullptr;
};

TEST_F(TrackObstaclesTest, SpeedUpPushesOnlyACarDrivingForward) {
    auto* strip = MakeTrigger("SpeedUp", 50)->AddComponent<track::SpeedUps>();

    SetCarSpeed(-2);
    strip->OnTriggerEnter2D(carCollider());
    // The push is a force, so it shows in the velocity only after a physics step.
    StepFrame();
    EXPECT_LT(body->velocity().x, 0);
    EXPECT_FALSE(hero->SpeedUp());

    SetCarSpeed(2);
    strip->OnTriggerEnter2D(carCollider());
    StepFrame();
    EXPECT_GT(body->velocity().x, 20); // 30000 over one step on a light car
    EXPECT_TRUE(hero->SpeedUp());
}

TEST_F(TrackObstaclesTest, SpeedUpIgnoresObjectsThatAreNotTheCar) {
    auto* strip = MakeTrigger("SpeedUp", 50)->AddComponent<track::SpeedUps>();
    GameObject* ball = MakeTrigger("Ball", 60);
    SetCarSpeed(2);
    strip->OnTriggerEnter2D(ball->GetComponent<engine::Collider2D>());
    StepFrame();
    // The car was set to 2, and a push would have taken it beyond 20, so staying below 5 shows
    // that the ball set nothing off.
    EXPECT_LT(body->velocity().x, 5);
}

TEST_F(TrackObstaclesTest, JumpPadLaunchesTheCarOnceUntilSwitchedOnAgain) {
    GameObject* padObject = MakeTrigger("JumpPad", 6, {1, 1});
    auto* padAnimator = padObject->AddComponent<engine::RecordingAnimator>();
    auto* pad = padObject->AddComponent<track::Trampline>();
    pad->force = 60;
    pad->parametr = "Jump";
    StepFrame();
    // Drops whatever was recorded while the pad started, since the list is later compared as a
    // whole.
    padAnimator->calls.clear();

    float highest = car->transform()->position().y;
    for (int i = 0; i < 120; ++i) {
        // Renewed every frame so that the car keeps moving across the pad whatever the contact and
        // the road do to its speed.
        SetCarSpeed(6);
        StepFrame();
        highest = std::max(highest, car->transform()->position().y);
    }
    EXPECT_GT(highest, 3.0f); // rested at about 1.1
    // Body and both wheels crossed the pad; only the first contact counted.
    EXPECT_EQ(padAnimator->calls, (std::vector<std::string>{"Rebind()", "SetBool(Jump,true)"}));
    auto* padCollider = padObject->GetComponent<engine::Collider2D>();
    // The pad switches its own collider off at the first contact, which is why the later wheels do
    // not launch the car again.
    EXPECT_FALSE(padCollider->enabled());

    pad->ResetParametr();
    pad->SwitchOnCollider();
    EXPECT_TRUE(padCollider->enabled());
    EXPECT_TRUE(padAnimator->Called("SetBool(Jump,false)"));
}

TEST_F(TrackObstaclesTest, CakeSplashesTowardTheCarsDirection) {
    struct Case {
        float vx;
        bool left, right;
    };
    // The splash goes to the side the car is moving towards, and a speed as small as 0.005 counts
    // as standing still, so neither side plays.
    for (const Case c : {Case{-1, true, false}, Case{1, false, true}, Case{0.005f, false, false}}) {
        GameObject* cakeObject = MakeTrigger("Cake", 30);
        auto* cake = cakeObject->AddComponent<track::CakeSplash>();
        auto* left = GameObject::Create("Left", cakeObject->transform())->AddComponent<engine::ParticleSystem>();
        auto* right = GameObject::Create("Right", cakeObject->transform())->AddComponent<engine::ParticleSystem>();
        // Both systems are stopped first, so that isPlaying can only become true through the cake.
        left->Stop();
        right->Stop();
        cake->splashLeft = left;
        cake->splashRight = right;
        body->SetVelocity({c.vx, 0});
        // The recorded calls pile up over the three cases, so each case expects exactly one more
        // than before.
        const int reactions = HeroPlays("Cake");
        cake->OnTriggerEnter2D(carCollider());
        EXPECT_EQ(left->isPlaying(), c.left) << c.vx;
        EXPECT_EQ(right->isPlaying(), c.right) << c.vx;
        EXPECT_EQ(HeroPlays("Cake"), reactions + 1) << "the driver reacts even without a splash";
        engine::Object::Destroy(cakeObject);
        StepFrame();
    }
}

// The hits fall at 0, 2, 4.5 and 7.7 seconds. The second and third come within three seconds of
// the one before and start the driver's animation at 0.2; the last comes 3.2 seconds after the
// third and starts it from 0 again.
TEST_F(TrackObstaclesTest, CakeHitWithinThreeSecondsRejoinsTheDriversReaction) {
    GameObject* cakeObject = MakeTrigger("Cake", 30);
    auto* cakeAnimator = cakeObject->AddComponent<engine::RecordingAnimator>();
    auto* cake = cakeObject->AddComponent<track::CakeSplash>();
    StepFrame();
    EXPECT_FALSE(cakeAnimator->enabled()) << "the cake stands still until hit";

    cake->OnTriggerEnter2D(carCollider());
    EXPECT_TRUE(cakeAnimator->enabled());
    EXPECT_TRUE(cakeAnimator->Called("Play(Tort,0,0)"));
    EXPECT_EQ(heroAnimator->calls.back(), "Play(Cake,0,0)");
    StepSeconds(2);
    cake->OnTriggerEnter2D(carCollider());
    EXPECT_EQ(heroAnimator->calls.back(), "Play(Cake,0,0.2)");
    // This is 4.5 seconds after the first hit, so the late start shows that each hit begins the
    // three seconds anew.
    StepSeconds(2.5f); // still within three seconds of the second hit
    cake->OnTriggerEnter2D(carCollider());
    EXPECT_EQ(heroAnimator->calls.back(), "Play(Cake,0,0.2)");
    StepSeconds(3.2f);
    cake->OnTriggerEnter2D(carCollider());
    EXPECT_EQ(heroAnimator->calls.back(), "Play(Cake,0,0)");

    // Switching the object off in the middle of the animation must leave the cake ready for its
    // next use, as if the animation had ended.
    cakeObject->SetActive(false);
    EXPECT_TRUE(cake->_isAnimationEnded);
    EXPECT_FALSE(cakeAnimator->enabled());
}

TEST_F(TrackObstaclesTest, ChaserFollowsTheCarForItsHuntTimeThenHidesForGood) {
    GameObject* creature = MakeTrigger("Wolf", 150);
    creature->transform()->SetPosition({150, 5, 3});
    auto* animator = creature->AddComponent<engine::RecordingAnimator>();
    auto* stalker = creature->AddComponent<track::Stalker>();
    stalker->_hideAnimation = "Hide";
    StepFrame();

    stalker->OnTriggerEnter2D(carCollider());
    // The collider goes off when the hunt begins, so one contact starts one hunt.
    EXPECT_FALSE(creature->GetComponent<engine::Collider2D>()->enabled());
    float lastX = creature->transform()->position().x;
    float totalStep = 0;
    for (int i = 0; i < 60; ++i) {
        StepFrame();
        const float x = creature->transform()->position().x;
        // The chaser moves at most 0.4 units a frame towards the car. Far away it takes the full
        // step every time, which makes 24 units over 60 frames.
        EXPECT_LE(lastX - x, 0.4f + 1e-4f);
        totalStep += lastX - x;
        lastX = x;
    }
    EXPECT_NEAR(totalStep, 60 * 0.4f, 0.5f);
    // It was placed at depth 3, so the hunt has also brought it onto the car's plane.
    EXPECT_EQ(creature->transform()->position().z, 0);

    StepSeconds(3.5f);
    // Taking back() of an empty list is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(animator->calls.empty());
    EXPECT_EQ(animator->calls.back(), "Play(Hide,-1,-inf)");
    EXPECT_FALSE(stalker->_isHunt);
    const engine::Vector3 stopped = creature->transform()->position();
    EXPECT_GT(stopped.x, 40); // did not reach the car
    StepSeconds(1);
    EXPECT_EQ(creature->transform()->position().x, stopped.x);
}

TEST_F(TrackObstaclesTest, TriggerRelayMatchesByTagNameOrLayer) {
    struct Case {
        const char* target;
        track::TypeCheck check;
        const char* name;
        const char* tag;
        const char* layer;
        bool fires;
    };
    // Each kind of check has a case that must fail although another property matches: an object
    // named Car without the tag, or one named and tagged Road on the Default layer. The name check
    // accepts a part of the name, so RearWheel2 matches Wheel.
    const Case cases[] = {
        {"Car", track::TypeCheck::Tag, "Body", "Car", "Default", true},
        {"Car", track::TypeCheck::Tag, "Car", "Untagged", "Default", false},
        {"Wheel", track::TypeCheck::Name, "RearWheel2", "Untagged", "Default", true},
        {"Wheel", track::TypeCheck::Name, "Body", "Untagged", "Default", false},
        {"Road", track::TypeCheck::Layer, "Ground", "Untagged", "Road", true},
        {"Road", track::TypeCheck::Layer, "Road", "Road", "Default", false},
    };
    for (const Case& c : cases) {
        GameObject* relayObject = MakeTrigger("Relay", 80);
        // Kept inactive until the target and the kind of check are set, so the relay does not wake
        // with default values.
        relayObject->SetActive(false);
        auto* relay = relayObject->AddComponent<track::TriggerEventController>();
        relay->targetObject = c.target;
        relay->typeCheck = c.check;
        relayObject->SetActive(true);
        // The listeners refer to these counters, which end with the loop pass. The relay is
        // therefore destroyed, and the frame stepped, before the pass is over.
        int entered = 0, left = 0;
        relay->colliderEnter.AddListener([&] { ++entered; });
        relay->colliderExit.AddListener([&] { ++left; });
        GameObject* visitor = MakeTrigger(c.name, 90);
        visitor->tag = c.tag;
        visitor->layer = engine::LayerMask::NameToLayer(c.layer);
        relay->OnTriggerEnter2D(visitor->GetComponent<engine::Collider2D>());
        relay->OnTriggerExit2D(visitor->GetComponent<engine::Collider2D>());
        EXPECT_EQ(entered, c.fires ? 1 : 0) << c.target << " " << c.name;
        EXPECT_EQ(left, c.fires ? 1 : 0) << c.target << " " << c.name;
        engine::Object::Destroy(relayObject);
        engine::Object::Destroy(visitor);
        StepFrame();
    }
}

TEST_F(TrackObstaclesTest, CaveFadesItsDarknessAndRestartsItsBats) {
    GameObject* caveObject = GameObject::Create("Cave");
    auto* animator = caveObject->AddComponent<engine::RecordingAnimator>();
    auto* cave = caveObject->AddComponent<track::Cave>();
    auto* bat = GameObject::Create("Bat", caveObject->transform())->AddComponent<engine::RecordingAnimator>();
    // The empty slot is deliberate: RebindBatsAnimators has to skip it and still rebind the bat.
    cave->batAnimators = {bat, nullptr};
    StepFrame();
    animator->calls.clear();
    cave->EnterCave();
    // The whole list is compared, so the order counts as well: ShouldFadeOut is set before
    // ShouldFadeIn, on entering and on leaving.
    EXPECT_EQ(animator->calls, (std::vector<std::string>{"SetBool(ShouldFadeOut,true)", "SetBool(ShouldFadeIn,false)"}));
    animator->calls.clear();
    cave->ExitCave();
    EXPECT_EQ(animator->calls, (std::vector<std::string>{"SetBool(ShouldFadeOut,false)", "SetBool(ShouldFadeIn,true)"}));
    cave->RebindBatsAnimators();
    EXPECT_TRUE(bat->Called("Rebind()"));
}

TEST_F(TrackObstaclesTest, CentreOfMassMovesToTheMarker) {
    GameObject* log = GameObject::Create("Log");
    log->SetActive(false);
    log->AddComponent<engine::BoxCollider2D>()->SetSize({4, 1});
    auto* rb = log->AddComponent<engine::Rigidbody2D>();
    GameObject* marker = GameObject::Create("Mass", log->transform());
    // The box is centred on the log, so a centre of mass at (1.5, -0.25) can only come from the
    // marker. The depth of 7 has no effect, since the body is two-dimensional.
    marker->transform()->SetLocalPosition({1.5f, -0.25f, 7});
    log->AddComponent<track::CenterOfMass>()->centerOfMass = marker->transform();
    log->SetActive(true);
    StepFrame();
    EXPECT_NEAR(rb->centerOfMass().x, 1.5f, 1e-4f);
    EXPECT_NEAR(rb->centerOfMass().y, -0.25f, 1e-4f);
}

} // namespace
} // namespace cars::test

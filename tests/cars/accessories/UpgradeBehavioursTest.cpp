/*
 * Runs each car upgrade through simulated frames and scene loads and checks what it does to its
 * own objects. A test builds the part under the fixture's car, in most cases steps a frame so its
 * components have started, then switches between City_City and Garage_City, because several
 * behaviours act only on the track and are reset by the garage. Speeds are imposed with
 * HoldCarVelocity and the wheel's fields instead of being driven, so a threshold can be hit
 * exactly. Where no scene switch is wanted, the static events are raised by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/kits/rope/Rope.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/accessories/BalloonScript.h"
#include "src/cars/accessories/UpgradeBehaviours.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/race/EndOfRace.h"
#include "tests/cars/accessories/AccessoriesTestScene.h"

namespace cars::test {
namespace {

using namespace cars::accessories;
using engine::Vector3;

// Angle in degrees between two unit rotations. The dot product is the cosine of half the angle;
// its absolute value is taken because q and -q are the same rotation, and the cap at 1 keeps
// rounding from pushing acos into NaN. A quarter turn against identity gives a dot of 0.7071, acos
// 0.7854, and so 90.
float AngleBetween(engine::Quaternion a, engine::Quaternion b) {
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

class UpgradeBehavioursTest : public AccessoriesTest {
protected:
    // Borrowed pointers into one rig: all of them sit on or below holder, so none may be used once
    // holder has been destroyed.
    struct Balloon {
        engine::GameObject* holder;
        engine::Transform* carEnd;
        engine::Rigidbody2D* balloonBody;
        engine::Rope* cable;
        BalloonScript* script;
    };
    // A balloon fitted to the car: the balloon's body hangs on a 1.5-unit cable joint from the
    // car body, and a rope of particles is drawn between the car's end and the balloon's.
    Balloon FitBalloon(const std::string& name, engine::Transform* under) {
        engine::GameObject* holder = engine::GameObject::Create(name, under);
        // The same offset as the joint's connected anchor below, so with `under` at the car body's
        // origin the drawn cable and the joint start from one point. Change both together.
        holder->transform()->SetLocalPosition({0.5f, 0.6f, 0});
        engine::GameObject* carEnd = engine::GameObject::Create("CarEnd", holder->transform());
        carEnd->AddComponent<engine::Rigidbody2D>();
        engine::GameObject* balloonEnd = engine::GameObject::Create("BalloonEnd", holder->transform());
        balloonEnd->transform()->SetLocalPosition({1, 0, 0});
        auto* balloonBody = balloonEnd->AddComponent<engine::Rigidbody2D>();
        balloonBody->SetMass(0.05f);
        balloonBody->SetGravityScale(0.8f);
        balloonBody->SetDrag(3);  // the air stops its swing
        auto* joint = balloonEnd->AddComponent<engine::DistanceJoint2D>();
        joint->SetConnectedBody(body);
        joint->SetConnectedAnchor({0.5f, 0.6f});
        // An auto-configured joint takes its length from where the bodies stand, here 1 unit
        // apart, so this goes off before 1.5 is set.
        joint->SetAutoConfigureDistance(false);
        joint->SetDistance(1.5f);
        // The joint then acts like a string: the balloon may come nearer than 1.5 but not go
        // farther.
        joint->SetMaxDistanceOnly(true);
        engine::GameObject* cableObject = engine::GameObject::Create("Cable", holder->transform());
        // Kept inactive until both attachments and the length are set, so the rope wakes with its
        // ends known.
        cableObject->SetActive(false);
        auto* cable = cableObject->AddComponent<engine::Rope>();
        cable->startAttachment = carEnd->transform();
        cable->endAttachment = balloonEnd->transform();
        cable->ropeLength = 1.6f;
        cableObject->SetActive(true);
        auto* script = holder->AddComponent<BalloonScript>();
        script->_carConnect = carEnd->transform();
        script->_balloonConnect = balloonEnd->transform();
        script->RotationSpeed = 3;
        return {holder, carEnd->transform(), balloonBody, cable, script};
    }
};

// ---- balloon on its cable ----

TEST_F(UpgradeBehavioursTest, ABalloonHangsFromTheCarOnItsCableAndTheB5KindRisesAbove) {
    MakeRoad(-50, 50);
    struct Case {
        const char* name;
        bool rises;
        float gravityScale;
    };
    // The two rigs differ only in their name, and the script picks the gravity from it: B2 keeps
    // the 0.8 from FitBalloon, B5 ends at -0.5 and is pushed upward.
    for (const Case& c : {Case{"Balloon_B2", false, 0.8f}, Case{"Balloon_B5", true, -0.5f}}) {
        Balloon b = FitBalloon(c.name, upgrades->transform());
        StepFrame();
        EXPECT_TRUE(b.carEnd->GetComponent<engine::Rigidbody2D>()->isKinematic()) << "carried by the car";
        EXPECT_FLOAT_EQ(b.balloonBody->gravityScale(), c.gravityScale) << c.name;
        // Long enough for the drag to settle the swing before positions are compared.
        StepSeconds(3);
        const Vector3 carEnd = b.carEnd->position();
        const Vector3 balloon = b.balloonBody->transform()->position();
        // Together with the next check this rules out a balloon that merely floats level: it must
        // be more than 1 unit above or below, out of a 1.5-unit cable.
        EXPECT_EQ(balloon.y > carEnd.y + 1, c.rises) << c.name << " at " << balloon.y << " under " << carEnd.y;
        EXPECT_EQ(balloon.y < carEnd.y - 1, !c.rises) << c.name;
        EXPECT_LE(Vector3::Distance(carEnd, balloon), 1.5f + 0.3f) << "held by its cable";
        const auto& chain = b.cable->particles();
        EXPECT_LT(Vector3::Distance(chain.front(), carEnd), 1e-3f);
        EXPECT_LT(Vector3::Distance(chain.back(), balloon), 1e-3f);
        // Destruction takes effect with the frame, so a step follows; the next balloon is then
        // alone on the car.
        engine::Destroy(b.holder);
        StepFrame();
    }
}

TEST_F(UpgradeBehavioursTest, TheBalloonTurnsTowardTheCarAndStandsStraightInTheGarage) {
    Balloon b = FitBalloon("Balloon", upgrades->transform());
    HoldCarVelocity({0, 0});
    // A kinematic body ignores gravity and the joint's pull, so the balloon stays at the side of
    // the car's end and only the script turns it.
    b.balloonBody->SetBodyType(engine::RigidbodyType2D::Kinematic);  // placed by hand here
    b.balloonBody->transform()->SetPosition(b.carEnd->position() + Vector3(1.5f, 0, 0));
    StepFrame();
    const engine::Quaternion start = b.balloonBody->transform()->rotation();
    StepSeconds(2);
    const engine::Quaternion turned = b.balloonBody->transform()->rotation();
    EXPECT_GT(AngleBetween(start, turned), 10) << "it turns toward the car's end";
    // A quaternion for a turn purely about z has x and y equal to 0.
    EXPECT_NEAR(turned.x, 0, 1e-4f);
    EXPECT_NEAR(turned.y, 0, 1e-4f) << "only about the screen's axis";

    engine::LineRenderer* line = b.cable->line();
    ASSERT_TRUE(line->enabled());
    // The listeners run inside Raise, so the hidden line and the straightened balloon are checked
    // with no frame in between; the line comes back a moment later.
    core::CarScenesManager::onGarageLoaded.Raise();
    EXPECT_FALSE(line->enabled()) << "hidden while the cable is laid out anew";
    EXPECT_NEAR(AngleBetween(b.balloonBody->transform()->rotation(), engine::Quaternion::identity()), 0, 2);
    StepSeconds(0.12f);
    EXPECT_TRUE(line->enabled());
}

TEST_F(UpgradeBehavioursTest, TheCableOfABalloonNotOnACarIsLeftAlone) {
    // The tag that counts sits two levels above the balloon's holder, so the search has to climb
    // past the platform.
    engine::GameObject* shelf = engine::GameObject::Create("Shelf");
    engine::GameObject* platform = engine::GameObject::Create("Platform", shelf->transform());
    Balloon b = FitBalloon("Balloon", platform->transform());
    b.balloonBody->SetBodyType(engine::RigidbodyType2D::Kinematic);
    StepFrame();
    EXPECT_FALSE(b.script->IsOnCar());
    // On a car this event hides the line; here it must stay visible.
    core::CarScenesManager::onGarageLoaded.Raise();
    EXPECT_TRUE(b.cable->line()->enabled());
    shelf->tag = "car";  // compared without case
    // The answer follows the tag changed just above, so it is worked out at the call and not
    // remembered from the earlier one.
    EXPECT_TRUE(b.script->IsOnCar());
}

// ---- box, parachute, fish ----

TEST_F(UpgradeBehavioursTest, TheBoxSpillsInProportionToTheFallOnlyOnTheTrack) {
    // The rate is half the falling speed, at most 20, and 0 when standing or rising: -10 gives 5,
    // -2 gives 1, and -50 would give 25 but is cut to 20.
    for (const auto& [vy, rate] : {std::pair{-10.0f, 5.0f}, std::pair{-50.0f, 20.0f}, std::pair{0.0f, 0.0f},
                                   std::pair{4.0f, 0.0f}, std::pair{-2.0f, 1.0f}})
        EXPECT_FLOAT_EQ(BoxShake::RateFor(vy), rate) << vy;

    engine::GameObject* boxObject = Part("Box");
    // The box is built asleep so that it wakes with particles and anim already assigned; waking is
    // what hides the spill and stops the animator.
    boxObject->SetActive(false);
    auto* spill = engine::GameObject::Create("Spill", boxObject->transform())->AddComponent<engine::ParticleSystem>();
    engine::Animator* shake = AddAnimator(boxObject, {});
    auto* box = boxObject->AddComponent<BoxShake>();
    box->particles = spill;
    box->anim = shake;
    boxObject->SetActive(true);
    EXPECT_FALSE(spill->gameObject()->activeSelf()) << "the spill starts hidden";
    EXPECT_FALSE(shake->enabled());
    spill->gameObject()->SetActive(true);
    // This fall would give a rate of 5 on a track, so the 0 below comes from being in the garage.
    HoldCarVelocity({0, -10});
    StepSeconds(0.2f);
    EXPECT_EQ(spill->emission.rateOverTimeMultiplier(), 0) << "nothing spills in the garage";

    LoadThroughCars("City_City");
    HoldCarVelocity({0, -10});
    StepFrames(2);
    EXPECT_FLOAT_EQ(spill->emission.rateOverTimeMultiplier(), 5);
    EXPECT_FLOAT_EQ(box->fallOverTime, 5);
    HoldCarVelocity({0, 3});
    StepFrames(2);
    EXPECT_EQ(spill->emission.rateOverTimeMultiplier(), 0) << "rising";
    // Brings the rate back up before leaving, so that the final 0 shows the garage clearing it
    // although the car is still falling.
    HoldCarVelocity({0, -10});
    StepFrames(2);
    LoadThroughCars("Garage_City");
    HoldCarVelocity({0, -10});
    StepFrames(3);
    EXPECT_EQ(spill->emission.rateOverTimeMultiplier(), 0);
}

TEST_F(UpgradeBehavioursTest, TheParachuteOpensWhenTheCarBrakesFasterThanTen) {
    engine::GameObject* part = Part("Parachute");
    engine::Animator* animator = AddAnimator(part, {"isStop"});
    part->AddComponent<Parachute>()->animator = animator;
    StepFrame();
    LoadThroughCars("City_City");
    struct Case {
        float vx;
        bool braking, open;
    };
    // Opening needs braking and a speed strictly above 10 in either direction: exactly 10 stays
    // shut, 10.1 and -10.1 open. The order matters too, since 25 without brakes follows an open
    // case and so also shows the parachute closing.
    for (const Case& c : {Case{10, true, false}, Case{10.1f, true, true}, Case{-10.1f, true, true},
                          Case{25, false, false}, Case{3, true, false}}) {
        HoldCarVelocity({c.vx, 0});
        wheel->breaks = c.braking;
        StepSeconds(0.31f);
        EXPECT_EQ(animator->GetBool("isStop"), c.open) << c.vx << (c.braking ? " braking" : "");
    }
    // Opened once more so that the garage has something to fold; the flag is then read straight
    // after the load, without a step.
    HoldCarVelocity({20, 0});
    wheel->breaks = true;
    StepSeconds(0.31f);
    ASSERT_TRUE(animator->GetBool("isStop"));
    LoadThroughCars("Garage_City");
    EXPECT_FALSE(animator->GetBool("isStop")) << "folded in the garage";
}

TEST_F(UpgradeBehavioursTest, TheFishWaitTwoSecondsThenSwimWhileTheCarMovesAndStopAtTheFinish) {
    engine::GameObject* part = Part("Water");
    engine::Animator* fish = AddAnimator(part, {"IsMoving"});
    part->AddComponent<WaterCarScript>()->_animator = fish;
    StepFrame();
    LoadThroughCars("City_City");
    HoldCarVelocity({5, 0});
    StepSeconds(1.9f);
    EXPECT_FALSE(fish->GetBool("IsMoving")) << "still during the first 2 s";
    // Brings the total to 2.5 s, past the 2 s wait with half a second left for the flag to follow.
    StepSeconds(0.6f);
    EXPECT_TRUE(fish->GetBool("IsMoving"));
    // Too slow to count as moving, so in the next step only the dragging can set the flag again.
    HoldCarVelocity({1, 0});
    StepSeconds(0.55f);
    EXPECT_FALSE(fish->GetBool("IsMoving"));
    wheel->isDragging = true;
    StepSeconds(0.55f);
    EXPECT_TRUE(fish->GetBool("IsMoving")) << "a dragged car stirs the water";
    wheel->isDragging = false;
    // Driving backwards counts as well: it is the size of the speed that matters.
    HoldCarVelocity({-6, 0});
    StepSeconds(0.55f);
    EXPECT_TRUE(fish->GetBool("IsMoving"));
    // Clears the flag at once. The car is still held at -6 afterwards, so the 2 s that follow show
    // that its motion no longer wakes the fish.
    race::EndOfRace::disableComponents.Raise();
    EXPECT_FALSE(fish->GetBool("IsMoving"));
    StepSeconds(2);
    EXPECT_FALSE(fish->GetBool("IsMoving")) << "they rest after the line";
}

// ---- trolley, spinner ----

TEST_F(UpgradeBehavioursTest, TheTrolleyIsPutBackBeforeEachGarage) {
    engine::GameObject* part = Part("Trolley");
    part->transform()->SetLocalPosition({1, 0.5f, 0});
    part->transform()->SetLocalScale({2, 2, 1});
    // Added after the pose is set, because the pose it starts with is the one it gives back.
    part->AddComponent<TrolleyReset>();
    StepFrame();
    LoadThroughCars("City_City");
    part->transform()->SetLocalPosition({4, -3, 0});
    part->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 70));
    part->transform()->SetLocalScale({1, 1, 1});
    LoadThroughCars("Garage_City");
    EXPECT_LT(Vector3::Distance(part->transform()->localPosition(), {1, 0.5f, 0}), 1e-5f);
    EXPECT_LT(Vector3::Distance(part->transform()->localScale(), {2, 2, 1}), 1e-5f);
    EXPECT_NEAR(AngleBetween(part->transform()->rotation(), engine::Quaternion::identity()), 0, 0.01f);
}

TEST_F(UpgradeBehavioursTest, TheSpinnerBuildsUpWithTheMotorWithinItsLimit) {
    engine::GameObject* part = Part("Spinner");
    auto* spin = part->AddComponent<SpinWheel>();
    spin->clamp = 12;
    wheel->curSpeed = 500;  // +5 degrees per second each frame
    StepFrame();
    EXPECT_FLOAT_EQ(spin->speedSpin, 5);
    StepFrame();
    EXPECT_FLOAT_EQ(spin->speedSpin, 10);
    // 10 + 5 would be 15, so the clamp holds it at 12 for all three frames.
    StepFrames(3);
    EXPECT_FLOAT_EQ(spin->speedSpin, 12);
    // Takes 3 off each frame: 12, 9, 6.
    wheel->curSpeed = -300;
    StepFrames(2);
    EXPECT_FLOAT_EQ(spin->speedSpin, 6) << "winds down when the motor turns the other way";
    const float z = part->transform()->localEulerAngles().z;
    StepFrame();
    // The speed changes before the part is turned: this frame goes from 6 to 3 and then rotates by
    // 3 degrees per second times the frame time.
    EXPECT_NEAR(part->transform()->localEulerAngles().z - z, 3 * engine::Time::deltaTime(), 1e-3f);
}

} // namespace
} // namespace cars::test

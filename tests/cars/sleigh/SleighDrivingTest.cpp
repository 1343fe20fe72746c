/*
 * Exercises how a sleigh drives, brakes, turns, tilts and is dragged, on a real road under the
 * physics engine. A press on one half of the screen becomes accelerate or brake depending on the
 * heading, the movement turns that into a constant force, and the body's speed decides whether the
 * force or a turn is allowed. Some tests send pointer input and step frames; others set the state
 * by hand and call a single update, so that physics cannot disturb the numbers. The sleigh members
 * refer to the one built last, so tests that build several destroy the old one first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "src/cars/race/SleighDirection.h"
#include "src/cars/race/SleighDrag.h"
#include "src/cars/race/SleighMovement.h"
#include "src/cars/race/SleighOnGround.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;
using engine::Vector2;
using race::SleighDirection;
using race::SleighMovement;
using Direction = SleighDirection::MovementDirrection;

// The downhill road falls to the right at this slope (rise over run).
constexpr float kSlope = 0.3f;

// A sleigh box with its drive, direction and ground sensors on a real road: flat from x -40 to
// 0, then downhill to the right.
class SleighDrivingTest : public CarsTest {
protected:
    SleighDrivingTest() {
        SleighDirection::canUpdateDirection = true;
        // A fixed step of 0.01 keeps the per-step force ramp predictable; the top speed test works
        // out its expected force from it.
        engine::Time::SetFixedDeltaTime(0.01f);
        GameObject* road = GameObject::Create("Road");
        road->tag = "Road";
        // The last point is at 60 * 0.3 = 18 below the flat part, which gives the downhill stretch
        // its slope.
        road->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-40, 0}, {0, 0}, {60, -60 * kSlope}});
    }
    // The flag is static, and a test may end with the brake still held, so it is put back for the
    // tests that follow.
    ~SleighDrivingTest() override { SleighDirection::canUpdateDirection = true; }

    void MakeSleigh(Vector2 at, float rotation = 0) {
        sleigh = GameObject::Create("Sleigh");
        sleigh->transform()->SetPosition({at.x, at.y, 0});
        sleigh->transform()->SetRotation(engine::Quaternion::Euler(0, 0, rotation));
        sleigh->AddComponent<engine::BoxCollider2D>()->SetSize({2, 0.5f});
        body = sleigh->AddComponent<engine::Rigidbody2D>();
        body->SetMass(5); // heavy enough to stay below top speed and roll on under the brake
        body->SetSharedMaterial(engine::PhysicsMaterial2D{0.05f, 0}); // runners on snow
        force = sleigh->AddComponent<engine::ConstantForce2D>();
        direction = sleigh->AddComponent<SleighDirection>();
        ground = sleigh->AddComponent<race::SleighOnGround>();
        movement = sleigh->AddComponent<SleighMovement>();
    }
    // Puts it on the flat road and lets it settle.
    void RestOnFlat(float x = -20) {
        // The box is 0.5 high, so a centre at 0.3 leaves its underside 0.05 above the road. Half a
        // second is enough to drop and be sensed as grounded.
        MakeSleigh({x, 0.3f});
        StepSeconds(0.5f);
        ASSERT_TRUE(ground->IsOnGround());
    }
    // The middle column of the screen in whole pixels, 640 for the fixture's width of 1280.
    // Presses are given as offsets or multiples of it.
    static float Half() { return static_cast<float>(engine::Screen::width() / 2); }
    // Puts the pointer down and steps one frame so the press is seen. It stays down until Release,
    // across any frames stepped in between.
    void Press(float x) {
        engine.MouseDown({x, 100});
        StepFrame();
    }
    void Release(float x) {
        engine.MouseUp({x, 100});
        StepFrame();
    }

    GameObject* sleigh = nullptr;
    engine::Rigidbody2D* body = nullptr;
    engine::ConstantForce2D* force = nullptr;
    SleighDirection* direction = nullptr;
    race::SleighOnGround* ground = nullptr;
    SleighMovement* movement = nullptr;
};

TEST_F(SleighDrivingTest, TheHalfOfTheScreenAndTheHeadingPickAccelerateOrBrake) {
    struct Case {
        Direction heading;
        float x; // offset from the middle column
        bool accelerates;
    };
    // The right half accelerates a forward sleigh and the left half a backward one. The middle
    // column counts as left, so an offset of 0 brakes when heading forward and accelerates when
    // heading backward.
    const Case cases[] = {
        {Direction::forward, 100, true},  {Direction::forward, -100, false}, {Direction::forward, 0, false},
        {Direction::backward, -100, true}, {Direction::backward, 100, false}, {Direction::backward, 0, true},
    };
    MakeSleigh({-20, 0.3f});
    StepFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "backward " << (c.heading == Direction::backward) << " x " << c.x);
        // The heading left by the previous case persists, so the switch is made just when it
        // differs; an unconditional one would undo itself in the next case.
        if (direction->Direction() != c.heading) direction->SwitchDirrection();
        movement->UpdateAccelerateAndBreak({Half() + c.x, 10});
        EXPECT_EQ(movement->isAccelerate, c.accelerates);
        EXPECT_EQ(movement->isBreak, !c.accelerates);
    }
}

TEST_F(SleighDrivingTest, AcceleratingRampsTheForceUpTheWayItHeadsAndReleasingLetsItDieAway) {
    struct Case {
        Direction heading;
        float tapX;
    };
    // The taps land at 640 * 1.5 = 960 and 640 * 0.5 = 320, the accelerating half for each
    // heading.
    for (const Case& c : {Case{Direction::forward, 1.5f}, Case{Direction::backward, 0.5f}}) {
        SCOPED_TRACE(c.heading == Direction::forward ? "forward" : "backward");
        RestOnFlat();
        if (direction->Direction() != c.heading) direction->SwitchDirrection();
        // Multiplying by the sign makes forces and distances positive in the direction of travel,
        // so one set of checks serves both headings.
        const float sign = c.heading == Direction::forward ? 1.0f : -1.0f;
        const float startX = body->position().x;
        Press(Half() * c.tapX);
        StepSeconds(0.5f);
        const float early = force->force.x * sign;
        StepSeconds(1.0f);
        const float later = force->force.x * sign;
        EXPECT_GT(early, 0);
        EXPECT_GT(later, early) << "the force keeps ramping towards its maximum";
        EXPECT_LE(later, movement->_maxForce);
        EXPECT_GT((body->position().x - startX) * sign, 0.3f) << "the sleigh moved the way it heads";
        Release(Half() * c.tapX);
        StepSeconds(3);
        // The force decays instead of being cut off, so after three seconds it has to be within a
        // tenth of its earlier value, not exactly zero.
        EXPECT_NEAR(force->force.x, 0, later * 0.1f);
        EXPECT_FALSE(movement->isAccelerate);
        engine::Object::Destroy(sleigh);
        StepFrame();
    }
}

TEST_F(SleighDrivingTest, BrakingDownhillPushesAgainstTheRunAndSlowsTheSleigh) {
    auto runDownhill = [this](bool brake) {
        // At x 4 the road lies at -1.2, so the sleigh starts 0.4 above it at -0.8. It is tilted by
        // atan(0.3), about 16.7 degrees downwards, to land flat on the slope.
        MakeSleigh({4, -4 * kSlope + 0.4f}, -std::atan(kSlope) * 57.29578f);
        StepSeconds(1);
        EXPECT_TRUE(ground->IsOnGround());
        // The brake gives no force at very low speed, so the run has to be fast enough before the
        // press for the braking to show.
        EXPECT_GT(body->velocity().x, SleighMovement::kStopSpeed) << "the slope gets it going by itself";
        if (brake) Press(Half() - 50);
        StepSeconds(1);
        if (brake) {
            EXPECT_LT(force->force.x, 0);
        }
        const float speed = body->velocity().x;
        engine::Object::Destroy(sleigh);
        StepFrame();
        return speed;
    };
    // The coasting run has to come first, because the braked run leaves the pointer down when it
    // returns.
    const float coasting = runDownhill(false);
    const float braked = runDownhill(true);
    EXPECT_LT(braked, coasting - 0.5f);
}

TEST_F(SleighDrivingTest, AtItsTopSpeedAcceleratingGivesNoForce) {
    struct Case {
        float speed;
        bool pushes;
    };
    // High above the road and without gravity, nothing but the test changes the sleigh's speed.
    MakeSleigh({-20, 5});
    body->SetGravityScale(0);
    StepFrame();
    // The limit is 10 in either direction: at 10, 12 and -10 the force is dropped, while at 9.9 it
    // still grows.
    for (const Case& c : {Case{10, false}, Case{12, false}, Case{9.9f, true}, Case{-10, false}}) {
        SCOPED_TRACE(c.speed);
        // Starting from 5 instead of 0 tells a force that was cleared apart from one that was
        // never touched.
        force->force = {5, 0};
        body->SetVelocity({c.speed, 0});
        movement->isAccelerate = true;
        movement->UpdateConstantForce();
        // One update moves the force a hundredth of the way from 5 to 20: 5 + 15 * 0.01 = 5.15.
        const float expected = c.pushes ? engine::Mathf::Lerp(5, 20, engine::Time::fixedDeltaTime()) : 0.0f;
        EXPECT_NEAR(force->force.x, expected, 1e-4f);
    }
    // A brake below walking pace holds nothing, so the sleigh can stop and turn.
    movement->isAccelerate = false;
    movement->isBreak = true;
    force->force = {5, 0};
    body->SetVelocity({0.4f, 0});
    movement->UpdateConstantForce();
    EXPECT_EQ(force->force.x, 0);
}

TEST_F(SleighDrivingTest, ABrakeHeldAtAStandstillTurnsTheSleighRoundEveryFrameUntilReleased) {
    RestOnFlat();
    // No pointer at all: it never turns, even standing still.
    for (int i = 0; i < 30; ++i) {
        StepFrame();
        ASSERT_EQ(direction->Direction(), Direction::forward);
    }
    Press(Half() - 100); // the brake half while heading forward
    int flips = 0;
    Direction last = direction->Direction();
    for (int i = 0; i < 10; ++i) {
        StepFrame();
        if (direction->Direction() != last) ++flips;
        last = direction->Direction();
    }
    // Ten frames may give up to ten flips; nine are required, which tolerates one frame without a
    // turn.
    EXPECT_GE(flips, 9) << "it keeps flipping while braked at rest";
    Release(Half() - 100);
    // Which way it faces on release depends on how many flips took place, so the test asks just
    // that the heading no longer changes.
    const Direction kept = direction->Direction();
    for (int i = 0; i < 30; ++i) {
        StepFrame();
        ASSERT_EQ(direction->Direction(), kept);
    }
}

TEST_F(SleighDrivingTest, TheTiltIsHeldAtItsLimitAndTheSleighLevelsOutInTheAir) {
    struct Case {
        float rotation;
        float held;
        float spinSign;
    };
    MakeSleigh({-20, 20});
    body->SetGravityScale(0);
    StepFrame();
    // Tilts of 70 and -75 are brought back to 60 and -60. The last value is the sign of the spin
    // expected afterwards, pointing back towards level.
    for (const Case& c : {Case{70, 60, -1}, Case{-75, -60, 1}}) {
        SCOPED_TRACE(c.rotation);
        body->SetRotation(c.rotation);
        // The spin starts in the direction that would tip the sleigh further over, +200 at 70
        // degrees, so the correction has to reverse it and not merely leave it alone.
        body->SetAngularVelocity(200 * -c.spinSign);
        // The sleigh is really in the air here, so the flag is set by hand to keep the levelling
        // used there out of the result.
        ground->isOnGround = true; // on the ground nothing else turns it
        movement->FixRotation();
        EXPECT_FLOAT_EQ(body->rotation(), c.held);
        EXPECT_GT(body->angularVelocity() * c.spinSign, 0) << "kicked back from the limit";
    }
    ground->isOnGround = false;
    body->SetRotation(30);
    body->SetAngularVelocity(0);
    StepSeconds(2);
    EXPECT_LT(std::fabs(body->rotation()), 30 * 0.1f) << "in the air it eases back level";
}

TEST_F(SleighDrivingTest, ADraggedSleighStopsDrivingFollowsTheFingerAndDrivesAgainWhenLetGo) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({-20, 2, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // With half the view height at 5 and a 1280 by 720 screen, the view spans about x -28.9 to
    // -11.1 and y -3 to 7, so the sleigh and the drag target at (-16, 3) are both in sight.
    camera->orthographicSize = 5;
    MakeSleigh({-20, 0.3f});
    auto* drag = sleigh->AddComponent<race::SleighDrag>();
    StepSeconds(0.5f);
    // Driving is under way before the drag starts, so that the drag has an acceleration and a
    // speed to cancel.
    Press(Half() + 200); // driving when the finger catches it
    StepSeconds(0.3f);
    ASSERT_TRUE(movement->isAccelerate);
    auto* joint = sleigh->GetComponent<engine::TargetJoint2D>();
    ASSERT_NE(joint, nullptr);
    EXPECT_FALSE(joint->enabled());

    engine::PointerEventData pointer;
    const engine::Vector3 onSleigh = camera->WorldToScreenPoint({body->position().x, body->position().y, 0});
    pointer.position = {onSleigh.x, onSleigh.y};
    // 400 degrees is one whole turn plus 40. Dropping the turn leaves the same pose and keeps the
    // later limit of 90 meaningful.
    body->SetRotation(400);
    drag->OnBeginDrag(pointer);
    EXPECT_TRUE(drag->IsDragging());
    EXPECT_FALSE(movement->enabled());
    EXPECT_FALSE(movement->isAccelerate);
    EXPECT_TRUE(joint->enabled());
    EXPECT_EQ(body->velocity().x, 0);
    EXPECT_NEAR(body->rotation(), 40, 1e-3f) << "whole turns are dropped";

    // The finger carries it up and to the right; it stays within a quarter turn.
    const engine::Vector3 up = camera->WorldToScreenPoint({-16, 3, 0});
    pointer.position = {up.x, up.y};
    drag->OnDrag(pointer);
    // The drag point has two seconds to reach the finger and must be within 0.05 of it. The body
    // is pulled after it by the joint, so it is held to looser bounds.
    StepSeconds(2);
    EXPECT_NEAR(drag->_currentDragPosition.x, -16, 0.05f);
    EXPECT_NEAR(drag->_currentDragPosition.y, 3, 0.05f);
    EXPECT_GT(body->position().x, -17.5f);
    EXPECT_GT(body->position().y, 2);
    EXPECT_LE(std::fabs(body->rotation()), 90.0f);

    drag->OnEndDrag(pointer);
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_TRUE(movement->enabled());
    // Ending the drag reverses the handover: the joint lets go and the movement is enabled again,
    // so gravity can bring the sleigh down.
    EXPECT_FALSE(joint->enabled());
    StepSeconds(1);
    EXPECT_TRUE(ground->IsOnGround()) << "let go, it falls back onto the road";
}

} // namespace
} // namespace cars::test

/*
 * Drives a car by touch in a simulated scene and checks speed, braking, tipping and dragging. The
 * fixture loads the road and camera, builds the car, lets it settle and then marks the engine as
 * started, since driving is ignored before that. Tests steer through one finger whose state the
 * fixture remembers, step frames of 0.01 s, and read the wheel component, the joints and the body.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Camera.h"
#include "src/cars/core/CarSounds.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

// A car on a long flat road in a track scene, the engine already started, a perspective camera
// 10 units in front of the road.
class DrivingTest : public CarsTest {
protected:
    DrivingTest() {
        AddScene("City_City", [] {
            MakeRoad(-200, 400);
            engine::GameObject* cam = engine::GameObject::Create("Main Camera");
            cam->tag = "MainCamera";
            cam->transform()->SetPosition({0, 1, -10});
            auto* camera = cam->AddComponent<engine::Camera>();
            camera->orthographic = false;
            camera->fieldOfView = 60;
        });
        LoadThroughCars("City_City");
        car = MakeCar({0, 0});
        wheel = car->GetComponent<core::CarWheel>();
        body = wheel->rb2d.get();
        StepSeconds(1, 0.01f); // settle on the suspension; sensors see the road
        car->GetComponent<core::CarSounds>()->SetStartedEngine(true);
    }
    // The first call puts finger 0 down and later ones move it, so a test can slide across the
    // screen without lifting; Release must come before a fresh touch.
    void Hold(engine::Vector2 at) {
        if (!held_) engine.TouchDown(0, at);
        else engine.TouchMove(0, at);
        held_ = true;
    }
    void Release(engine::Vector2 at) {
        engine.TouchUp(0, at);
        held_ = false;
    }
    engine::GameObject* car = nullptr;
    core::CarWheel* wheel = nullptr;
    engine::Rigidbody2D* body = nullptr;
    bool held_ = false;
};

// Driving right is direction -1, so the speed counts down: -10 after one step, -20 after two.
// Touch position 1 is the far edge.
TEST_F(DrivingTest, TheRightHalfDrivesRightSpeedingUpTenPerStep) {
    ASSERT_TRUE(wheel->CheckWheelOnRoad());
    Hold({1280, 360}); // the far right edge: full speed allowed
    StepFrame(0.01f);
    EXPECT_EQ(wheel->_direction, -1);
    EXPECT_FLOAT_EQ(wheel->curSpeed, -10);
    StepFrame(0.01f);
    EXPECT_FLOAT_EQ(wheel->curSpeed, -20);
    EXPECT_TRUE(wheel->accelerate);
    EXPECT_FLOAT_EQ(wheel->currentTouchPosition, 1);
    StepSeconds(3, 0.01f);
    EXPECT_GT(body->position().x, 3.0f);
    EXPECT_GT(body->velocity().x, 1.0f);
}

// Braking holds the motors on at target speed 0 with torque 250, rather than driving the wheels
// backwards. Release turns the motors off and leaves a drag of 0.5 to slow the body.
TEST_F(DrivingTest, TheLeftHalfBrakesACarMovingRightAndReleaseLetsItRollOut) {
    Hold({1280, 360});
    StepSeconds(3, 0.01f);
    ASSERT_GT(body->velocity().x, 4.0f);
    Hold({100, 360});
    StepFrame(0.01f);
    EXPECT_TRUE(wheel->breaks);
    EXPECT_FALSE(wheel->accelerate);
    for (auto& joint : wheel->wheels) {
        EXPECT_TRUE(joint->useMotor());
        EXPECT_FLOAT_EQ(joint->motor().motorSpeed, 0);
        EXPECT_FLOAT_EQ(joint->motor().maxMotorTorque, 250);
    }
    Release({100, 360});
    StepFrame(0.01f);
    for (auto& joint : wheel->wheels) EXPECT_FALSE(joint->useMotor());
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_FALSE(wheel->breaks);
}

TEST_F(DrivingTest, ATouchExactlyInTheMiddleTurnsTheStandingCarLeftButDoesNothing) {
    // 640 is half of the 1280 used as the right edge, so the touch favours neither half.
    Hold({640, 360});
    StepFrame(0.01f);
    EXPECT_EQ(wheel->_direction, 1);
    EXPECT_FALSE(wheel->accelerate);
    EXPECT_FALSE(wheel->breaks);
}

TEST_F(DrivingTest, NoDrivingBeforeTheEngineHasStarted) {
    car->GetComponent<core::CarSounds>()->SetStartedEngine(false);
    Hold({1280, 360});
    StepSeconds(1, 0.01f);
    EXPECT_FLOAT_EQ(wheel->curSpeed, 0);
    EXPECT_NEAR(body->position().x, 0, 0.05f);
}

TEST_F(DrivingTest, ATippingCarIsPushedBackAndClamped) {
    struct Case {
        float z;
        float maxAbsAfter;
    };
    for (Case c : {Case{0.3f, 0.3f + 1e-4f}, Case{0.7f, 0.4f + 1e-4f}}) {
        engine::Quaternion q = car->transform()->rotation();
        // Changing z alone breaks the unit length, so normalizing shrinks it: from an upright car,
        // 0.7 becomes about 0.7 / 1.22 = 0.57, still beyond the 0.4 clamp.
        q.z = c.z;
        car->transform()->SetRotation(q.normalized());
        const float z = car->transform()->rotation().z;
        body->SetAngularVelocity(0);
        StepFrame(0.01f);
        EXPECT_LT(body->angularVelocity(), -1.0f) << "turned back clockwise from z " << z;
        EXPECT_LE(std::fabs(car->transform()->rotation().z), c.maxAbsAfter + 0.02f) << z;
        // Upright, still and settled again, so the next case does not start from this one's
        // motion.
        car->transform()->SetRotation(engine::Quaternion::identity());
        body->SetAngularVelocity(0);
        StepSeconds(1, 0.01f);
    }
}

TEST_F(DrivingTest, ATouchOnTheCarDragsItOnASpringAndLettingGoDropsIt) {
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 onCar = camera->WorldToScreenPoint(car->transform()->position());
    Hold({onCar.x, onCar.y});
    StepFrame(0.01f);
    ASSERT_TRUE(wheel->IsDragging());
    EXPECT_NE(engine::GameObject::Find("DragPoint"), nullptr);
    for (auto& joint : wheel->wheels) EXPECT_FLOAT_EQ(joint->suspension().frequency, 25);
    // Raises the finger 4 pixels a step, 240 in all, so the spring pulls the car up gradually.
    for (int i = 1; i <= 60; ++i) {
        Hold({onCar.x, onCar.y + 4.0f * static_cast<float>(i)});
        StepFrame(0.01f);
    }
    EXPECT_GT(body->position().y, 2.0f) << "lifted";
    EXPECT_TRUE(wheel->isDragging) << "held off the road";
    Release({onCar.x, onCar.y + 240});
    StepFrame(0.01f);
    // Two states end at different times: IsDragging() goes false on release, while the isDragging
    // field stays set until a wheel touches the road.
    EXPECT_FALSE(wheel->IsDragging());
    for (auto& joint : wheel->wheels) EXPECT_FLOAT_EQ(joint->suspension().frequency, 4);
    StepSeconds(8, 0.01f);
    EXPECT_LT(body->position().y, 1.5f) << "fell back to the road";
    EXPECT_FALSE(wheel->isDragging) << "cleared once a wheel touched the road";
}

} // namespace
} // namespace cars::test

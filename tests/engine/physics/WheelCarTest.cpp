// A car of a box body and two wheels on wheel joints, on a flat edge.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/WheelJoint2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// Plain pointers to objects that live in the scene; the struct owns none of them. Index 0 is the
// front wheel at positive x, index 1 the rear, and joints[i] holds wheels[i].
struct Car {
    Rigidbody2D* body;
    Rigidbody2D* wheels[2];
    WheelJoint2D* joints[2];
};

// Builds the car around the body centre. For at = (0, 1.2) the wheel centres start at y = 0.5, and
// with a radius of 0.4 they hang 0.1 above the road and drop onto it in the first steps.
Car MakeCar(Vector2 at) {
    Car car{};
    car.body = MakeDynamicBox("Car", at, {3, 0.6f});
    car.body->SetMass(4);
    for (int i = 0; i < 2; ++i) {
        float x = i == 0 ? 1.1f : -1.1f;
        car.wheels[i] = MakeBall(i == 0 ? "FrontWheel" : "RearWheel", {at.x + x, at.y - 0.7f}, 0.4f);
        car.wheels[i]->SetMass(0.5f);
        auto* joint = car.body->gameObject()->AddComponent<WheelJoint2D>();
        joint->SetConnectedBody(car.wheels[i]);
        // The anchor is in the body's space and lands exactly on the wheel's centre, the wheel's
        // own anchor being (0, 0). The two points coincide at the start, so the joint does not
        // begin with a jerk.
        joint->SetAnchor({x, -0.7f});
        joint->SetConnectedAnchor({0, 0});
        joint->SetSuspension({0.7f, 4.0f, 90.0f});
        // The car starts out rolling freely; tests that drive it switch the motor on after it has
        // settled.
        joint->SetUseMotor(false);
        car.joints[i] = joint;
    }
    return car;
}

class WheelCarTest : public PhysicsTest {
protected:
    // The road lies at y = 0, so a resting wheel's centre is at its radius. It must reach far
    // enough for the cars that start at x = 10 and x = 20 and then drive on.
    WheelCarTest() { MakeGround("Road", {{-50, 0}, {50, 0}}); }
};

TEST_F(WheelCarTest, RestsOnItsSuspension) {
    Car car = MakeCar({0, 1.2f});
    SimulateSteps(300);
    // The height is sampled once the car should be at rest and compared 100 steps later, which
    // would catch a body that is still bouncing or sinking.
    float y = car.body->position().y;
    SimulateSteps(100);
    EXPECT_NEAR(car.body->position().y, y, 1e-3f);
    EXPECT_NEAR(car.body->velocity().magnitude(), 0, 0.01f);
    EXPECT_NEAR(car.body->rotation(), 0, 0.5f);
    for (Rigidbody2D* wheel : car.wheels) EXPECT_NEAR(wheel->position().y, 0.4f, 0.02f);
    // The body's weight compresses the springs: it sits below where the anchors rest.
    EXPECT_LT(y, 1.1f);
    // The lower bound is the wheel centre at 0.4 plus half the body's height of 0.6: the springs
    // may give, but the body's underside must stay above the wheel centres.
    EXPECT_GT(y, 0.4f + 0.3f);
}

TEST_F(WheelCarTest, NegativeMotorSpeedDrivesRightAndPositiveLeft) {
    struct Case { float speed; float sign; };
    // The sign folds both directions into one set of checks: a speed of -720 should give positive
    // x, and 720 negative x, which the factor -1 turns positive again.
    for (Case c : {Case{-720, 1}, Case{720, -1}}) {
        Car car = MakeCar({0, 1.2f});
        SimulateSteps(100);
        for (WheelJoint2D* j : car.joints) {
            j->SetMotor({c.speed, 100});
            j->SetUseMotor(true);
        }
        SimulateSteps(200);
        // At 720 degrees per second, about 12.6 radians, a wheel of radius 0.4 rolls about 5 units
        // a second, so 3 units leaves room for the time spent speeding up.
        EXPECT_GT(car.body->position().x * c.sign, 3.0f) << "speed " << c.speed;
        EXPECT_GT(car.body->velocity().x * c.sign, 1.0f);
        // The wheels turn with the motor: clockwise (negative) for a negative speed.
        EXPECT_LT(car.wheels[0]->angularVelocity() * c.sign, 0.0f);
        EXPECT_NEAR(car.joints[0]->jointSpeed(), c.speed, 40.0f);
        // The next case builds its car in the same place, so this one has to go first. The wheels
        // are objects of their own and are destroyed beside the body.
        for (Rigidbody2D* rb : {car.body, car.wheels[0], car.wheels[1]}) DestroyImmediate(rb->gameObject());
    }
}

TEST_F(WheelCarTest, MotorTorqueIsWhatTheMotorSpendsUpToItsLimit) {
    struct Case { float maxTorque; bool atLimit; };
    for (const Case c : {Case{2, true}, Case{1000, false}}) {
        Car car = MakeCar({0, 1.2f});
        SimulateSteps(100);
        WheelJoint2D* rear = car.joints[1];
        EXPECT_EQ(rear->GetMotorTorque(0.01f), 0.0f);   // no motor yet
        rear->SetMotor({-2000, c.maxTorque});
        rear->SetUseMotor(true);
        SimulateSteps(5);   // a weak motor works at its limit; a strong one has the wheel at speed
        // The sign of the torque follows the drive direction, and only its size is compared with
        // the limit.
        const float torque = std::fabs(rear->GetMotorTorque(0.01f));
        if (c.atLimit) {
            EXPECT_NEAR(torque, c.maxTorque, 0.01f * c.maxTorque);
        } else {
            EXPECT_GT(torque, 0.0f);
            // With a limit of 1000 the torque must lie between 0 and 500: the motor works, but
            // reports what it spends and not what it is allowed.
            EXPECT_LT(torque, 0.5f * c.maxTorque);
        }
        EXPECT_EQ(rear->GetMotorTorque(0), 0.0f);   // no step length, no torque
        for (Rigidbody2D* rb : {car.body, car.wheels[0], car.wheels[1]}) DestroyImmediate(rb->gameObject());
    }
}

TEST_F(WheelCarTest, StifferSuspensionSitsHigher) {
    Car soft = MakeCar({0, 1.2f});
    Car stiff = MakeCar({10, 1.2f});
    // Only the middle value differs from MakeCar's, 25 against 4, so the difference in height
    // comes from it. The cars stand 10 apart and cannot touch.
    for (WheelJoint2D* j : stiff.joints) j->SetSuspension({0.7f, 25.0f, 90.0f});
    SimulateSteps(400);
    EXPECT_GT(stiff.body->position().y, soft.body->position().y + 0.05f);
}

TEST_F(WheelCarTest, CarFromATemplateConnectsItsOwnWheels) {
    // Template: the car root with wheel children, joints on the root pointing at them.
    GameObject* tpl = GameObject::CreateTemplate("CarTemplate");
    tpl->AddComponent<BoxCollider2D>()->SetSize({3, 0.6f});
    tpl->AddComponent<Rigidbody2D>()->SetMass(4);
    for (float x : {1.1f, -1.1f}) {
        GameObject* w = GameObject::Create("Wheel", tpl->transform());
        w->transform()->SetLocalPosition({x, -0.7f, 0});
        w->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
        w->AddComponent<Rigidbody2D>()->SetMass(0.5f);
        auto* joint = tpl->AddComponent<WheelJoint2D>();
        // This points at the template's own wheel. Each copy must end up with its joints on its
        // own wheels, which the IsChildOf check below confirms.
        joint->SetConnectedBody(w->GetComponent<Rigidbody2D>());
        joint->SetAnchor({x, -0.7f});
        joint->SetSuspension({0.7f, 4.0f, 90.0f});
        // SetUseMotor is not called here, yet both copies are expected to drive: setting the motor
        // is enough to turn it on.
        joint->SetMotor({-720, 100});
    }
    GameObject* a = Instantiate(tpl, Vector3(0, 1.2f, 0), Quaternion::identity());
    GameObject* b = Instantiate(tpl, Vector3(20, 1.2f, 0), Quaternion::identity());
    SimulateSteps(300);
    for (GameObject* car : {a, b}) {
        auto joints = car->GetComponents<WheelJoint2D>();
        ASSERT_EQ(joints.size(), 2u);
        for (WheelJoint2D* j : joints) {
            ASSERT_NE(j->connectedBody(), nullptr);
            EXPECT_TRUE(j->connectedBody()->transform()->IsChildOf(car->transform()));
            EXPECT_NE(j->box2dJoint(), nullptr);
        }
    }
    EXPECT_GT(a->GetComponent<Rigidbody2D>()->position().x, 3.0f);
    // The second copy starts at x = 20, so this is the same 3 units of travel as for the first.
    EXPECT_GT(b->GetComponent<Rigidbody2D>()->position().x, 23.0f);
    // The template itself takes no part.
    EXPECT_EQ(tpl->GetComponent<Rigidbody2D>()->box2dBody(), nullptr);
}

TEST_F(WheelCarTest, DisabledJointLetsTheWheelGo) {
    Car car = MakeCar({0, 1.2f});
    SimulateSteps(50);
    car.joints[0]->SetEnabled(false);
    car.wheels[0]->SetVelocity({5, 0});
    SimulateSteps(100);
    // The front wheel starts 1.1 ahead of the body's centre, so a gap above 2 shows that the joint
    // no longer holds it.
    EXPECT_GT(car.wheels[0]->position().x - car.body->position().x, 2.0f);
}

} // namespace
} // namespace engine::test

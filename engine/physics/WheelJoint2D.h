#pragma once
// Wheel: the connected body (the wheel) turns freely on a point that slides along the
// suspension axis of the own body (the car), held by a spring. The motor drives the wheel's
// turn relative to the car: a negative speed turns it clockwise, rolling the car to the right.

#include "engine/physics/Joint2D.h"

namespace engine {

class WheelJoint2D : public AnchoredJoint2D {
public:
    JointSuspension2D suspension() const { return suspension_; }
    void SetSuspension(JointSuspension2D value);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool value);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D value);

    float jointTranslation() const; // along the axis
    float jointLinearSpeed() const;
    float jointSpeed() const;       // degrees per second, wheel relative to car
    float jointAngle() const;       // degrees
    float GetMotorTorque(float timeStep) const;

protected:
    b2Joint* Build(b2World& world, b2Body* own, b2Body* other) override;
    void Refresh(b2Joint* joint) override;

private:
    JointSuspension2D suspension_;
    bool useMotor_ = true;
    JointMotor2D motor_;
};

} // namespace engine

#pragma once
// Hinge: the two bodies turn about a shared point, optionally within angle limits and driven
// by a motor (degrees per second of the connected body relative to the own body).

#include "engine/physics/Joint2D.h"

namespace engine {

class HingeJoint2D : public AnchoredJoint2D {
public:
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool value);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D value);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool value);
    JointAngleLimits2D limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D value);

    float referenceAngle() const; // degrees, relative angle when built
    float jointAngle() const;     // degrees from the reference
    float jointSpeed() const;     // degrees per second

protected:
    b2Joint* Build(b2World& world, b2Body* own, b2Body* other) override;
    void Refresh(b2Joint* joint) override;

private:
    bool useMotor_ = false;
    JointMotor2D motor_;
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
};

} // namespace engine

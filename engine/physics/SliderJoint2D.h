#pragma once
// Slider: the connected body slides along `angle` (degrees in the own body's frame) without
// turning relative to the own body, optionally within limits and driven by a motor (units
// per second, `maxMotorTorque` read as the largest force).

#include "engine/physics/Joint2D.h"

namespace engine {

class SliderJoint2D : public AnchoredJoint2D {
public:
    float angle() const { return angle_; }
    void SetAngle(float degrees);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool value);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D value);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool value);
    JointTranslationLimits2D limits() const { return limits_; }
    void SetLimits(JointTranslationLimits2D value);

    float jointTranslation() const;
    float jointSpeed() const;

protected:
    b2Joint* Build(b2World& world, b2Body* own, b2Body* other) override;
    void Refresh(b2Joint* joint) override;

private:
    float angle_ = 0.0f;
    bool useMotor_ = false;
    JointMotor2D motor_;
    bool useLimits_ = false;
    JointTranslationLimits2D limits_;
};

} // namespace engine

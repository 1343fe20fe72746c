#pragma once
// Relative: drives the connected body towards an offset (position in the own body's frame and
// angle in degrees) from the own body with limited force and torque. With
// autoConfigureOffset the offset is the one when the joint is built.

#include "engine/physics/Joint2D.h"

namespace engine {

class RelativeJoint2D : public Joint2D {
public:
    float maxForce() const { return maxForce_; }
    void SetMaxForce(float value);
    float maxTorque() const { return maxTorque_; }
    void SetMaxTorque(float value);
    float correctionScale() const { return correctionScale_; }
    void SetCorrectionScale(float value);
    bool autoConfigureOffset() const { return autoConfigureOffset_; }
    void SetAutoConfigureOffset(bool value);
    Vector2 linearOffset() const { return linearOffset_; }
    void SetLinearOffset(Vector2 value);
    float angularOffset() const { return angularOffset_; }
    void SetAngularOffset(float degrees);

protected:
    b2Joint* Build(b2World& world, b2Body* own, b2Body* other) override;
    void Refresh(b2Joint* joint) override;

private:
    float maxForce_ = 10000.0f;
    float maxTorque_ = 10000.0f;
    float correctionScale_ = 0.3f;
    bool autoConfigureOffset_ = true;
    Vector2 linearOffset_;
    float angularOffset_ = 0.0f;
};

} // namespace engine

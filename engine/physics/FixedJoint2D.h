#pragma once
// Fixed: holds the two bodies in their relative pose from when the joint was built; a
// frequency above 0 makes the hold springy.

#include "engine/physics/Joint2D.h"

namespace engine {

class FixedJoint2D : public AnchoredJoint2D {
public:
    float frequency() const { return frequency_; }
    void SetFrequency(float value);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float value);
    float referenceAngle() const; // degrees

protected:
    b2Joint* Build(b2World& world, b2Body* own, b2Body* other) override;
    void Refresh(b2Joint* joint) override;

private:
    float frequency_ = 0.0f;
    float dampingRatio_ = 0.0f;
};

} // namespace engine

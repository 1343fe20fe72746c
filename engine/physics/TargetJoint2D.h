#pragma once
// Target: pulls the own body's anchor towards a world point through a spring of `frequency`
// Hz and `dampingRatio`, with at most `maxForce`. With autoConfigureTarget the target starts
// at the anchor's world position when the joint is built.

#include "engine/physics/Joint2D.h"

namespace engine {

class TargetJoint2D : public Joint2D {
public:
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 value);
    Vector2 target() const { return target_; }
    void SetTarget(Vector2 value);
    bool autoConfigureTarget() const { return autoConfigureTarget_; }
    void SetAutoConfigureTarget(bool value);
    float maxForce() const { return maxForce_; }
    void SetMaxForce(float value);
    float frequency() const { return frequency_; }
    void SetFrequency(float value);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float value);

protected:
    b2Joint* Build(b2World& world, b2Body* own, b2Body* other) override;
    void Refresh(b2Joint* joint) override;

private:
    Vector2 anchor_;
    Vector2 target_;
    bool autoConfigureTarget_ = true;
    float maxForce_ = 1000.0f;
    float frequency_ = 5.0f;
    float dampingRatio_ = 1.0f;
};

} // namespace engine

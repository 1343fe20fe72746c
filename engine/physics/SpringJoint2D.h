#pragma once
// Spring: keeps the anchors `distance` apart through a spring of `frequency` Hz and
// `dampingRatio`; a frequency of 0 makes it a rigid rod. With autoConfigureDistance the
// distance is the anchors' distance when the joint is built.

#include "engine/physics/Joint2D.h"

namespace engine {

class SpringJoint2D : public AnchoredJoint2D {
public:
    float distance() const { return distance_; }
    void SetDistance(float value);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool value);
    float frequency() const { return frequency_; }
    void SetFrequency(float value);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float value);

protected:
    b2Joint* Build(b2World& world, b2Body* own, b2Body* other) override;
    void Refresh(b2Joint* joint) override;

private:
    float distance_ = 1.0f;
    bool autoConfigureDistance_ = true;
    float frequency_ = 1.0f;
    float dampingRatio_ = 0.0f;
};

} // namespace engine

#pragma once
// Distance: keeps the anchors exactly `distance` apart, or at most that far with
// maxDistanceOnly (a rope).

#include "engine/physics/Joint2D.h"

namespace engine {

class DistanceJoint2D : public AnchoredJoint2D {
public:
    float distance() const { return distance_; }
    void SetDistance(float value);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool value);
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool value);

protected:
    b2Joint* Build(b2World& world, b2Body* own, b2Body* other) override;
    void Refresh(b2Joint* joint) override;

private:
    float distance_ = 1.0f;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

} // namespace engine

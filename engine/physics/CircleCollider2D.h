#pragma once
// Circle of `radius` at `offset`; scaled by the larger of the object's x and y scale.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);

protected:
    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine

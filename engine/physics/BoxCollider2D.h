#pragma once
// Axis-aligned box in the object's frame: `size` around `offset`, optionally rounded.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 value);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float value);

protected:
    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const override;

private:
    Vector2 size_{1, 1};
    float edgeRadius_ = 0;
};

} // namespace engine

/*
 * Turns the box into one convex polygon by transforming its four corners, so rotation and uneven
 * scale carry over. Setters clamp negative values to zero.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider2D::SetSize(Vector2 value) {
    size_ = Vector2(std::max(value.x, 0.0f), std::max(value.y, 0.0f));
    MarkShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float value) {
    edgeRadius_ = std::max(value, 0.0f);
    MarkShapeChanged();
}

void BoxCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    Vector2 h = size_ * 0.5f;
    Vector2 o = offset();
    // A box with a zero side adds nothing, because AddConvex drops flat hulls.
    AddConvex(out,
              {toBody.Apply(Vector2(o.x - h.x, o.y - h.y)), toBody.Apply(Vector2(o.x + h.x, o.y - h.y)),
               toBody.Apply(Vector2(o.x + h.x, o.y + h.y)), toBody.Apply(Vector2(o.x - h.x, o.y + h.y))},
              edgeRadius_ * toBody.MaxScale());
}

} // namespace engine

/*
 * Builds one circle around the transformed offset; a radius of zero, the floor for negative input,
 * adds no shape.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

namespace engine {

void CircleCollider2D::SetRadius(float value) {
    radius_ = std::max(value, 0.0f);
    MarkShapeChanged();
}

void CircleCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    AddCircle(out, toBody.Apply(offset()), radius_ * toBody.MaxScale());
}

} // namespace engine

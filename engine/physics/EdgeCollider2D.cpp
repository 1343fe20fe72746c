/*
 * Hands an open path of points to the shared chain builder in body space, and marks the shape as
 * changed when the points or the radius are set.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <algorithm>

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    MarkShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float value) {
    edgeRadius_ = std::max(value, 0.0f);
    MarkShapeChanged();
}

void EdgeCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    std::vector<b2Vec2> mapped;
    mapped.reserve(points_.size());
    // The offset is added before the mapping, so it is transformed together with the points.
    for (Vector2 p : points_) mapped.push_back(toBody.Apply(p + offset()));
    AddChain(out, std::move(mapped), edgeRadius_ * toBody.MaxScale());
}

} // namespace engine

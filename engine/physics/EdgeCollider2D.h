#pragma once
// An open path of line segments (terrain, walls) that collides on both sides.

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }
    int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float value);

protected:
    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vector2> points_{Vector2(-0.5f, 0), Vector2(0.5f, 0)};
    float edgeRadius_ = 0;
};

} // namespace engine

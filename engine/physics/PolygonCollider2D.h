#pragma once
// Polygon outlines (paths) in the object's frame, concave allowed; each path is split into
// convex pieces for Box2D. `points` is path 0.

#include <functional>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    // Outlines a new collider takes from its object when content gave it none (the render
    // module shapes it from the object's sprite).
    using ShapeProvider = std::function<std::vector<std::vector<Vector2>>(const GameObject&)>;
    static void SetDefaultShapeProvider(ShapeProvider provider);

    std::vector<Vector2> points() const { return paths_.empty() ? std::vector<Vector2>{} : paths_[0]; }
    void SetPoints(std::vector<Vector2> points);
    int pathCount() const { return static_cast<int>(paths_.size()); }
    void SetPathCount(int count);
    std::vector<Vector2> GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);
    int GetTotalPointCount() const;

    void Awake() override;

protected:
    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const override;

private:
    std::vector<std::vector<Vector2>> paths_;
};

} // namespace engine

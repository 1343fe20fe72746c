/*
 * Keeps a collider's polygon outlines and turns them into convex pieces for Box2D. Edits replace
 * the stored paths and mark the shape changed; BuildShapes reads the paths, maps each point into
 * the body's frame and splits each outline into pieces of at most b2_maxPolygonVertices corners. A
 * collider that wakes without paths asks one shared provider for them.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/ConvexDecomposition.h"

namespace engine {
namespace {
// The function-local static is built on first use, so a provider can be set even during another
// file's static initialisation.
PolygonCollider2D::ShapeProvider& Provider() {
    static PolygonCollider2D::ShapeProvider provider;
    return provider;
}
} // namespace

void PolygonCollider2D::SetDefaultShapeProvider(ShapeProvider provider) { Provider() = std::move(provider); }

void PolygonCollider2D::Awake() {
    if (paths_.empty() && Provider()) {
        paths_ = Provider()(*gameObject());
        MarkShapeChanged();
    }
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    if (paths_.empty()) paths_.emplace_back();
    paths_[0] = std::move(points);
    MarkShapeChanged();
}

void PolygonCollider2D::SetPathCount(int count) {
    paths_.resize(static_cast<size_t>(std::max(count, 0)));
    MarkShapeChanged();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) return {};
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) return;
    // Growing fills the gap with empty paths: SetPath(3, ...) on a collider with one path leaves
    // paths 1 and 2 empty.
    if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
    paths_[static_cast<size_t>(index)] = std::move(points);
    MarkShapeChanged();
}

int PolygonCollider2D::GetTotalPointCount() const {
    int n = 0;
    for (const auto& p : paths_) n += static_cast<int>(p.size());
    return n;
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    Vector2 o = offset();
    for (const auto& path : paths_) {
        std::vector<Vector2> mapped;
        mapped.reserve(path.size());
        for (Vector2 p : path) {
            // The offset is added before the mapping, so toBody acts on it as on the outline.
            b2Vec2 q = toBody.Apply(p + o);
            mapped.emplace_back(q.x, q.y);
        }
        for (const auto& piece : DecomposeConvex(mapped, b2_maxPolygonVertices)) {
            std::vector<b2Vec2> pts;
            for (Vector2 p : piece) pts.push_back(physics_detail::ToB2(p));
            AddConvex(out, pts);
        }
    }
}

} // namespace engine

/*
 * Turns colliderPaths into edge colliders and one visible mesh, and answers height queries from
 * the same points. Awake calls Build, which adds the colliders to this object and puts the mesh
 * from MakeMesh on a child. SurfaceHeightAt reads colliderPaths and the transform at each call, so
 * it needs no earlier Build.
 */
#include "engine/kits/terrain/TerrainMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void TerrainMesh::Awake() { Build(); }

void TerrainMesh::Build() {
    if (built_) return;
    // From here on, a change to colliderPaths alters SurfaceHeightAt but not the colliders or the
    // mesh.
    built_ = true;
    for (const std::vector<Vector2>& path : colliderPaths) {
        if (path.size() < 2) continue;
        gameObject()->AddComponent<EdgeCollider2D>()->SetPoints(path);
    }
    GameObject* fill = GameObject::Create("TerrainFill", transform());
    fill->layer = gameObject()->layer;
    fill->AddComponent<MeshFilter>()->SetSharedMesh(MakeMesh(colliderPaths, fillDepth, edgeThickness, fillColor, edgeColor));
    fill->AddComponent<MeshRenderer>()->sortingOrder = sortingOrder;
}

Vector3 TerrainMesh::worldPosition() const { return transform()->position(); }

std::optional<float> TerrainMesh::SurfaceHeightAt(float worldX) const {
    const Transform* t = transform();
    std::optional<float> best;
    for (const std::vector<Vector2>& path : colliderPaths) {
        for (std::size_t i = 1; i < path.size(); ++i) {
            const Vector3 a = t->TransformPoint(Vector3(path[i - 1].x, path[i - 1].y, 0));
            const Vector3 b = t->TransformPoint(Vector3(path[i].x, path[i].y, 0));
            const float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
            if (worldX < lo || worldX > hi) continue;
            // Works for segments running either way: from (0, 1) to (4, 3), x = 1 gives f = 0.25
            // and y = 1.5. A segment without width uses 0 to avoid dividing by zero.
            const float f = hi > lo ? (worldX - a.x) / (b.x - a.x) : 0.0f;
            const float y = a.y + (b.y - a.y) * f;
            if (!best || y > *best) best = y;
        }
    }
    return best;
}

Mesh* TerrainMesh::MakeMesh(const std::vector<std::vector<Vector2>>& paths, float fillDepth, float edgeThickness,
                            Color32 fillColor, Color32 edgeColor) {
    auto* mesh = Object::New<Mesh>();
    mesh->name = "TerrainMesh";
    auto strip = [mesh](const std::vector<Vector2>& top, const std::vector<Vector2>& bottom, Color32 colour) {
        // Indices count from the vertices already present, because all strips share one mesh. The
        // lambda expects bottom to be as long as top.
        const int base = mesh->vertexCount();
        for (std::size_t i = 0; i < top.size(); ++i) {
            mesh->vertices.emplace_back(top[i].x, top[i].y, 0);
            mesh->vertices.emplace_back(bottom[i].x, bottom[i].y, 0);
            const float u = top.size() > 1 ? static_cast<float>(i) / static_cast<float>(top.size() - 1) : 0.0f;
            mesh->uv.emplace_back(u, 1);
            mesh->uv.emplace_back(u, 0);
            mesh->colors32.push_back(colour);
            mesh->colors32.push_back(colour);
        }
        for (std::size_t i = 1; i < top.size(); ++i) {
            // The first quad at base 0 gets t0 = 0, b0 = 1, t1 = 2, b1 = 3, hence the triangles
            // 0-2-3 and 0-3-1.
            const int t0 = base + static_cast<int>(2 * (i - 1)), b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
            mesh->triangles.insert(mesh->triangles.end(), {t0, t1, b1, t0, b1, b0});
        }
    };
    for (const std::vector<Vector2>& path : paths) {
        if (path.size() < 2) continue;
        float lowest = path.front().y;
        for (const Vector2& p : path) lowest = std::min(lowest, p.y);
        std::vector<Vector2> bottom, band;
        for (const Vector2& p : path) {
            // The fill has a flat bottom: a lowest point of -2 with fillDepth 8 puts it at y = -10
            // along the whole path.
            bottom.emplace_back(p.x, lowest - fillDepth);
            band.emplace_back(p.x, p.y - edgeThickness);
        }
        strip(path, bottom, fillColor);
        // Both strips lie at z = 0, so the band is appended after the fill to come later in the
        // triangle order.
        strip(path, band, edgeColor);
    }
    return mesh;
}

} // namespace engine

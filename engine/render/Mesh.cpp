/*
 * Derives normals, tangents and bounds from a mesh's public arrays, and builds a ready-made quad.
 * Nothing here tracks edits to those arrays, so the recalculate methods must be called again after
 * vertices, uv or triangles change, whereas bounds() is computed afresh on each call. Both
 * recalculations check IsValid before using triangle entries as indices.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vector3 Normalised(Vector3 v) {
    const float m = v.magnitude();
    // Near-zero vectors become exactly zero instead of being divided by a tiny length.
    return m > 1e-12f ? v / m : Vector3{0, 0, 0};
}
} // namespace

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    triangles.clear();
    colors32.clear();
    normals.clear();
    tangents.clear();
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    // A mesh with no triangles passes, since there is no index to reject.
    return std::all_of(triangles.begin(), triangles.end(),
                       [&](int i) { return i >= 0 && i < static_cast<int>(vertices.size()); });
}

void Mesh::RecalculateNormals() {
    // Sized before the validity check, so there is one normal per vertex even when the triangles
    // are unusable; they are then all zero.
    normals.assign(vertices.size(), {});
    if (!IsValid()) return;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // The cross product's length is twice the triangle's area, so larger faces weigh more in a
        // shared vertex's normal.
        const Vector3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = Normalised(n);
}

void Mesh::RecalculateTangents() {
    // Vertices that gain no usable direction below keep this default along +x.
    tangents.assign(vertices.size(), {1, 0, 0, 1});
    if (!IsValid() || uv.size() != vertices.size()) return;
    std::vector<Vector3> sum(vertices.size());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        const Vector3 e1 = vertices[b] - vertices[a], e2 = vertices[c] - vertices[a];
        const Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
        const float det = d1.x * d2.y - d2.x * d1.y;
        // Texture coordinates that span no area give no +u direction, and dividing by det would
        // blow up.
        if (std::fabs(det) < 1e-12f) continue;
        // Solves for the direction in which u grows. With d1 = (1, 0) and d2 = (0, 1), det is 1
        // and the tangent is simply e1.
        const Vector3 tangent = (e1 * d2.y - e2 * d1.y) / det;
        sum[a] += tangent;
        sum[b] += tangent;
        sum[c] += tangent;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 t = Normalised(sum[i]);
        if (t.sqrMagnitude() > 0) tangents[i] = {t.x, t.y, t.z, 1};
    }
}

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Bounds takes a centre and half sizes: corners (0, 0, 0) and (2, 4, 0) give (1, 2, 0) for
    // both.
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Mesh* Mesh::CreateQuad() {
    Mesh* mesh = Object::New<Mesh>();
    mesh->name = "Quad";
    mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    // This winding makes every normal (0, 0, 1). Tangents are left empty.
    mesh->RecalculateNormals();
    return mesh;
}

} // namespace engine

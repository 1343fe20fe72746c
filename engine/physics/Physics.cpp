/*
 * Casts a ray against the triangles of the enabled mesh colliders and keeps the nearest hit.
 * Raycast filters colliders by layer, moves each triangle to world space and lets RayTriangle
 * solve for the distance and corner weights, from which it derives the point, normal and texture
 * coordinate.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"

namespace engine {
namespace {

// Moller-Trumbore; both faces. t along `dir`, (u, v) the weights of corners 1 and 2.
bool RayTriangle(Vector3 origin, Vector3 dir, Vector3 a, Vector3 b, Vector3 c, float& t, float& u, float& v) {
    // Corners (0,0,0), (1,0,0), (0,1,0) with a ray from (0.25, 0.5, -2) along +z give det = -1, u
    // = 0.25, v = 0.5 and t = 2.
    Vector3 e1 = b - a, e2 = c - a;
    Vector3 p = Vector3::Cross(dir, e2);
    float det = Vector3::Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
    // area; dividing by it would give meaningless weights.
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    Vector3 s = origin - a;
    u = Vector3::Dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    Vector3 q = Vector3::Cross(s, e1);
    v = Vector3::Dot(dir, q) * inv;
    if (v < 0 || u + v > 1) return false;
    t = Vector3::Dot(e2, q) * inv;
    // A negative t lies behind the origin.
    return t >= 0;
}

} // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    if (ray.direction.sqrMagnitude() < 1e-12f) return false;
    Vector3 dir = ray.direction.normalized();
    bool found = false;
    RaycastHit best;
    // The limit doubles as the best distance so far, so one comparison handles both range and
    // nearness.
    best.distance = maxDistance;
    for (MeshCollider* mc : MeshCollider::All()) {
        if (!LayerMask(layerMask).Contains(mc->gameObject()->layer)) continue;
        const MeshData& mesh = mc->sharedMesh();
        const Transform* t = mc->transform();
        for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            int ia = mesh.triangles[i], ib = mesh.triangles[i + 1], ic = mesh.triangles[i + 2];
            int n = static_cast<int>(mesh.vertices.size());
            if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue; // damaged mesh
            // Tested in world space so that distances need no rescaling.
            Vector3 a = t->TransformPoint(mesh.vertices[ia]);
            Vector3 b = t->TransformPoint(mesh.vertices[ib]);
            Vector3 c = t->TransformPoint(mesh.vertices[ic]);
            float d = 0, u = 0, v = 0;
            if (!RayTriangle(ray.origin, dir, a, b, c, d, u, v)) continue;
            // A first hit at exactly maxDistance counts, but a later one at an equal distance does
            // not replace it, so the earlier collider in the list wins.
            if (d > best.distance || (found && d == best.distance)) continue;
            found = true;
            best.collider = mc;
            best.distance = d;
            best.point = ray.origin + dir * d;
            Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
            // The winding decides which way the cross product points, so it is flipped to face the
            // ray's origin.
            best.normal = Vector3::Dot(normal, dir) > 0 ? -normal : normal;
            best.barycentricCoordinate = Vector3(1 - u - v, u, v);
            best.triangleIndex = static_cast<int>(i / 3);
            Vector2 uvA, uvB, uvC;
            // Without exactly one coordinate per vertex the indices could run past the array, so
            // the three corners keep their default value.
            if (mesh.uv.size() == mesh.vertices.size()) {
                uvA = mesh.uv[ia];
                uvB = mesh.uv[ib];
                uvC = mesh.uv[ic];
            }
            // With u = v = 0.25 the corners weigh 0.5, 0.25 and 0.25.
            best.textureCoord = uvA * (1 - u - v) + uvB * u + uvC * v;
        }
    }
    if (found) hit = best;
    return found;
}

} // namespace engine

#pragma once
// One hit of a 3D ray on a mesh collider.

#include "engine/core/Math.h"

namespace engine {

class MeshCollider;
class Transform;

struct RaycastHit {
    MeshCollider* collider = nullptr;
    Vector3 point;
    Vector3 normal;              // unit, facing the ray's origin
    float distance = 0;          // world units from the ray's origin
    Vector2 textureCoord;        // the triangle's uvs mixed by the barycentric coordinate
    Vector3 barycentricCoordinate;
    int triangleIndex = -1;

    Transform* transform() const;
};

} // namespace engine

#pragma once
// The geometry a mesh collider tests against: vertices, one texture coordinate per vertex and
// triangles as index triples. A render mesh feeds it with its own arrays.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
};

} // namespace engine

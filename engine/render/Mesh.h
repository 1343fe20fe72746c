#pragma once
// A triangle mesh: vertices, texture coordinates and triangles (three indices each). Renderers
// draw it and the 3D mesh raycast reads it.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Mesh : public Object {
public:
    Mesh() : Object("Mesh") {}

    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    std::vector<Color32> colors32;     // optional, one per vertex
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    void Clear();
    // Per-vertex normals from the triangles' faces; tangents along +u.
    void RecalculateNormals();
    void RecalculateTangents();
    // Local bounds of the vertices.
    Bounds bounds() const;
    // True when every triangle index points at a vertex.
    bool IsValid() const;

    // The unit quad centred on the origin: vertices (-.5,-.5) (.5,-.5) (.5,.5) (-.5,.5), triangles
    // (0,1,2), (0,2,3).
    static Mesh* CreateQuad();
};

} // namespace engine

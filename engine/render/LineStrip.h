#pragma once
// Turns a polyline with per-point widths and colours into triangles: mitred joins (limited so
// sharp turns do not spike) and optional round caps.

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class CameraProjection;
class Texture;

struct LinePoint {
    Vector3 position;   // world
    float width = 1;    // world units
    Color32 color{255, 255, 255, 255};
    float u = 0;        // texture coordinate along the line, 0..1
};

void AddLineStrip(DrawList& list, const CameraProjection& projection, std::span<const LinePoint> points,
                  const Texture* texture, int capVertices, bool loop = false);

} // namespace engine

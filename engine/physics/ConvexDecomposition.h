#pragma once
// Splits a simple polygon (either winding, concave allowed) into convex pieces of at most
// `maxVertices` points: ear clipping, then merging neighbours while they stay convex.
// Degenerate input (fewer than 3 distinct points, zero area) gives no pieces.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Positive for counter-clockwise outlines.
double SignedArea(const std::vector<Vector2>& polygon);

std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<Vector2>& polygon, int maxVertices = 8);

} // namespace engine

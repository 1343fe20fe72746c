#pragma once
// Signed-distance shapes for the placeholder art: negative inside, in pixels, with a bounding box
// so that filling only visits the pixels a shape can touch.

#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace content_gen {

using engine::Vector2;

struct Box {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    Box Grown(float by) const { return {xMin - by, yMin - by, xMax + by, yMax + by}; }
    Box United(const Box& o) const;
};

struct Shape {
    std::function<float(Vector2)> distance;
    Box bounds;
};

Shape Circle(Vector2 center, float radius);
// An axis-aligned ellipse; the distance is approximate near the rim, good enough for edge coverage.
Shape Ellipse(Vector2 center, float radiusX, float radiusY);
// A box with rounded corners, turned counter-clockwise by `angleRadians` around its center.
Shape RoundedBox(Vector2 center, Vector2 halfSize, float cornerRadius, float angleRadians = 0);
// A segment with round caps: a capsule, a stroke, a handle.
Shape Capsule(Vector2 a, Vector2 b, float radius);
// Any simple polygon; `rounding` grows it outward with rounded corners.
Shape Polygon(std::vector<Vector2> points, float rounding = 0);
// The region below the curve y = height(x), across the given horizontal range.
Shape BelowCurve(std::function<float(float)> height, float xMin, float xMax, float yMin, float yMax);

Shape Union(Shape a, Shape b);
Shape Subtract(Shape from, Shape hole);

std::vector<Vector2> StarPoints(Vector2 center, float outerRadius, float innerRadius, int spikes);

} // namespace content_gen

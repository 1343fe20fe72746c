/*
 * Builds shapes as a distance function paired with a bounding box. The functions capture their
 * parameters by value or by move, so a shape doesn't depend on the caller's variables. Union and
 * Subtract take over the functions of their operands and call both for each point, so nested
 * shapes cost more per pixel. The box is worked out once, when the shape is built, and has to
 * cover the whole inside.
 */
#include "tools/playroom-content-gen/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content_gen {

namespace {
float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// Needs at least one point. Starting from the first point rather than from zeros keeps the origin
// out of the box.
Box BoundsOf(const std::vector<Vector2>& points) {
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (Vector2 p : points) {
        box.xMin = std::min(box.xMin, p.x);
        box.yMin = std::min(box.yMin, p.y);
        box.xMax = std::max(box.xMax, p.x);
        box.yMax = std::max(box.yMax, p.y);
    }
    return box;
}
} // namespace

Box Box::United(const Box& o) const {
    return {std::min(xMin, o.xMin), std::min(yMin, o.yMin), std::max(xMax, o.xMax), std::max(yMax, o.yMax)};
}

Shape Circle(Vector2 center, float radius) {
    return {[=](Vector2 p) { return Length(p - center) - radius; },
            {center.x - radius, center.y - radius, center.x + radius, center.y + radius}};
}

Shape Ellipse(Vector2 center, float radiusX, float radiusY) {
    return {[=](Vector2 p) {
                const Vector2 q = p - center;
                // k0 is 1 on the rim and smaller inside; k1 converts the excess back to pixels.
                // With radii 100 and 86, a point 110 to the right has k0 1.1 and k1 0.011, giving
                // 1.1 * 0.1 / 0.011 = 10.
                const float k0 = Length({q.x / radiusX, q.y / radiusY});
                const float k1 = Length({q.x / (radiusX * radiusX), q.y / (radiusY * radiusY)});
                // At the exact centre the formula would divide 0 by 0, so the distance to the
                // nearest rim point is returned.
                if (k1 <= 0) return -std::min(radiusX, radiusY);
                return k0 * (k0 - 1.0f) / k1;
            },
            {center.x - radiusX, center.y - radiusY, center.x + radiusX, center.y + radiusY}};
}

Shape RoundedBox(Vector2 center, Vector2 halfSize, float cornerRadius, float angleRadians) {
    const float c = std::cos(angleRadians), s = std::sin(angleRadians);
    // A corner can't be rounder than the shorter half side, so larger radii are cut down to it.
    const float r = std::min({cornerRadius, halfSize.x, halfSize.y});
    // Half the width and height of the turned box. At a quarter turn the two half sides swap.
    const float extentX = std::abs(c) * halfSize.x + std::abs(s) * halfSize.y;
    const float extentY = std::abs(s) * halfSize.x + std::abs(c) * halfSize.y;
    return {[=](Vector2 p) {
                const Vector2 d = p - center;
                // Turns the point back by the angle, so the rest can work with an upright box.
                const Vector2 local{c * d.x + s * d.y, -s * d.x + c * d.y};
                // Measured from the box shrunk by r. In the middle of a 56 x 56 half size with r
                // 18, q is (-38, -38) and the result is -38 - 18 = -56.
                const Vector2 q{std::abs(local.x) - halfSize.x + r, std::abs(local.y) - halfSize.y + r};
                return Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - r;
            },
            {center.x - extentX, center.y - extentY, center.x + extentX, center.y + extentY}};
}

Shape Capsule(Vector2 a, Vector2 b, float radius) {
    Box box = BoundsOf({a, b}).Grown(radius);
    return {[=](Vector2 p) {
                const Vector2 pa = p - a, ba = b - a;
                const float len2 = Dot(ba, ba);
                // Position of the nearest point along the segment. The clamp makes the round caps,
                // and equal ends give a plain circle.
                const float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
                return Length(pa - ba * h) - radius;
            },
            box};
}

Shape Polygon(std::vector<Vector2> points, float rounding) {
    // Has to be computed before the points are moved into the function below.
    Box box = BoundsOf(points).Grown(rounding);
    return {[points = std::move(points), rounding](Vector2 p) {
                float d = Dot(p - points[0], p - points[0]);
                float sign = 1.0f;
                const std::size_t n = points.size();
                // j trails i and starts at the last point, so the closing edge is included. Three
                // points give the pairs (0,2), (1,0) and (2,1).
                for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    const Vector2 e = points[j] - points[i];
                    const Vector2 w = p - points[i];
                    const float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
                    const Vector2 b = w - e * t;
                    d = std::min(d, Dot(b, b));
                    const bool c1 = p.y >= points[i].y, c2 = p.y < points[j].y, c3 = e.x * w.y > e.y * w.x;
                    // The sign flips at each edge that a horizontal ray from p crosses, so an odd
                    // count means inside, whichever way the points run. The mix of >= and < keeps
                    // a corner from counting twice.
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
                }
                return sign * std::sqrt(d) - rounding;
            },
            box};
}

// The ranges only set the bounding box; the distance function itself ignores them.
Shape BelowCurve(std::function<float(float)> height, float xMin, float xMax, float yMin, float yMax) {
    return {[height = std::move(height)](Vector2 p) {
                // Vertical distance scaled by the slope gives the distance to a gently curving edge.
                const float h = height(p.x);
                // The rise over one pixel, centred on p. At slope 1, a point 10 above the curve is
                // about 7.1 away.
                const float slope = (height(p.x + 0.5f) - height(p.x - 0.5f));
                return (p.y - h) / std::sqrt(1.0f + slope * slope);
            },
            {xMin, yMin, xMax, yMax}};
}

Shape Union(Shape a, Shape b) {
    const Box box = a.bounds.United(b.bounds);
    return {[a = std::move(a.distance), b = std::move(b.distance)](Vector2 p) { return std::min(a(p), b(p)); }, box};
}

Shape Subtract(Shape from, Shape hole) {
    const Box box = from.bounds;
    // Inside means inside the first shape and outside the hole. For radius 60 minus 50, the centre
    // gives max(-60, 50) = 50, which is outside.
    return {[a = std::move(from.distance), b = std::move(hole.distance)](Vector2 p) { return std::max(a(p), -b(p)); },
            box};
}

std::vector<Vector2> StarPoints(Vector2 center, float outerRadius, float innerRadius, int spikes) {
    std::vector<Vector2> points;
    for (int i = 0; i < spikes * 2; ++i) {
        // The first point is straight up, and outer and inner points alternate. Five spikes give
        // ten points, 36 degrees apart.
        const float angle = std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * static_cast<float>(i) /
                                                                static_cast<float>(spikes);
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        points.push_back({center.x + r * std::cos(angle), center.y + r * std::sin(angle)});
    }
    return points;
}

} // namespace content_gen

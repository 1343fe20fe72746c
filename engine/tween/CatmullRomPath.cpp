/*
 * Evaluates a smooth curve through a list of points by fraction of distance travelled rather than
 * by raw curve parameter. The constructor samples the curve into a running table of chord lengths;
 * lookups search that table for a segment and local parameter, then evaluate the cubic there.
 * Distances are therefore approximate, and a higher resolution tightens them.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine::tween {

namespace {
// Gives p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}
} // namespace

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int resolution)
    : points_(std::move(points)), resolution_(std::max(1, resolution)) {
    const int segments = static_cast<int>(points_.size()) - 1;
    // The leading zero lets the first sample have a predecessor, so entry s * resolution_ + i is
    // the length up to step i of segment s.
    lengths_.push_back(0);
    if (segments < 1) return;
    Vector3 last = points_.front();
    float total = 0;
    for (int s = 0; s < segments; ++s)
        for (int i = 1; i <= resolution_; ++i) {
            const Vector3 p = CurvePoint(s, static_cast<float>(i) / static_cast<float>(resolution_));
            total += (p - last).magnitude();
            lengths_.push_back(total);
            last = p;
        }
    length_ = total;
}

Vector3 CatmullRomPath::CurvePoint(int segment, float u) const {
    const int n = static_cast<int>(points_.size());
    if (n == 0) return {};
    if (n == 1) return points_[0];
    segment = std::clamp(segment, 0, n - 2);
    const Vector3 p1 = points_[segment];
    const Vector3 p2 = points_[segment + 1];
    // End segments lack an outer neighbour, so one is mirrored through the end point; a two-point
    // path thus becomes a straight line.
    const Vector3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
    const Vector3 p3 = segment + 2 < n ? points_[segment + 2] : p2 * 2.0f - p1;
    return CatmullRom(p0, p1, p2, p3, u);
}

float CatmullRomPath::SegmentParameterAt(float fraction, int& segment) const {
    const int samples = static_cast<int>(lengths_.size()) - 1;
    if (samples < 1 || length_ <= 0) {
        segment = 0;
        return fraction >= 1.0f ? 1.0f : 0.0f;
    }
    const float target = std::clamp(fraction, 0.0f, 1.0f) * length_;
    // Starting past the leading zero keeps index at least 1, so index - 1 below is valid.
    auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), target);
    int index = static_cast<int>(it - lengths_.begin()); // sample whose cumulative length >= target
    if (index > samples) index = samples;
    const float before = lengths_[index - 1];
    const float span = lengths_[index] - before;
    const float within = span > 0 ? (target - before) / span : 0.0f;
    const float sample = static_cast<float>(index - 1) + within;
    // With resolution 10, sample 23.5 gives segment 2 and parameter 0.35. At the very end the cap
    // keeps the last segment, with parameter 1.
    segment = std::min(static_cast<int>(sample) / resolution_, static_cast<int>(points_.size()) - 2);
    return (sample - static_cast<float>(segment * resolution_)) / static_cast<float>(resolution_);
}

Vector3 CatmullRomPath::PointAt(float fraction) const {
    if (points_.size() < 2) return points_.empty() ? Vector3{} : points_[0];
    if (fraction <= 0) return points_.front();
    if (fraction >= 1) return points_.back();
    int segment;
    const float u = SegmentParameterAt(fraction, segment);
    return CurvePoint(segment, u);
}

Vector3 CatmullRomPath::DirectionAt(float fraction) const {
    if (points_.size() < 2 || length_ <= 0) return {};
    const float step = 0.001f;
    // Near either end the clamp turns the central difference into a one-sided one.
    const float a = std::clamp(fraction - step, 0.0f, 1.0f);
    const float b = std::clamp(fraction + step, 0.0f, 1.0f);
    const Vector3 d = PointAt(b) - PointAt(a);
    const float m = d.magnitude();
    return m > 0 ? d / m : Vector3{};
}

} // namespace engine::tween

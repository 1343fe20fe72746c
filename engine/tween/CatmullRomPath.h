#pragma once
// A Catmull-Rom curve through points, sampled `resolution` times per segment so that it can
// be walked at constant speed: PointAt(d) is the point at fraction d of the curve's length.

#include <vector>

#include "engine/core/Math.h"

namespace engine::tween {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    // Needs at least one point; the ends are extended by mirroring their neighbour.
    CatmullRomPath(std::vector<Vector3> points, int resolution);

    float length() const { return length_; }
    // `fraction` of the length (clamped to [0, 1]), at constant speed.
    Vector3 PointAt(float fraction) const;
    // Direction of travel at `fraction` (zero for a path without length).
    Vector3 DirectionAt(float fraction) const;

    // The raw curve: segment i (0-based) at parameter u in [0, 1].
    Vector3 CurvePoint(int segment, float u) const;

private:
    float SegmentParameterAt(float fraction, int& segment) const;

    std::vector<Vector3> points_;
    int resolution_ = 10;
    // Cumulative length at every sample (segments() * resolution + 1 entries).
    std::vector<float> lengths_;
    float length_ = 0;
};

} // namespace engine::tween

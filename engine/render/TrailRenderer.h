#pragma once
// Leaves a line behind its moving object: a point is added whenever the object has moved at
// least `minVertexDistance` from the last one, and points older than `time` seconds (scaled) fade
// out of the trail. `time` may be infinite.

#include <cmath>
#include <vector>

#include "engine/render/AnimationCurve.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool autodestruct = false;
    int numCapVertices = 0;
    int numCornerVertices = 0;
    AnimationCurve widthCurve{Keyframe(0, 1)};
    float widthMultiplier = 1;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    // Removes every point of the trail.
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;

    // Records the object's position at `now` (scaled seconds) and drops expired points; the
    // animation system calls it after LateUpdate.
    void Sample(float now);

    Bounds bounds() const override;
    void Render(RenderContext& context) override;

    TrailRenderer() = default;
    // Settings and points; the copy registers itself when enabled.
    TrailRenderer(const TrailRenderer& other);
    ~TrailRenderer() override;

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<TrailRenderer*>& ActiveTrails();

private:
    struct Point {
        Vector3 position;
        float time;
    };
    std::vector<Point> points_;
    float now_ = 0;
    bool listedTrail_ = false;
};

} // namespace engine

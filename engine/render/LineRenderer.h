#pragma once
// Draws a polyline through its positions, in world space or the object's local space, with a
// width along its length (curve × multiplier) and a colour blend from start to end.

#include <span>
#include <vector>

#include "engine/render/AnimationCurve.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    int numCapVertices = 0;
    int numCornerVertices = 0;   // recorded; joins are mitred
    AnimationCurve widthCurve{Keyframe(0, 1)};
    float widthMultiplier = 1;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return positions_; }

    // Sets the width curve to a straight line from start to end width.
    void SetWidth(float start, float end);
    float startWidth() const { return widthCurve.Evaluate(0) * widthMultiplier; }
    float endWidth() const { return widthCurve.Evaluate(1) * widthMultiplier; }

    Bounds bounds() const override;
    void Render(RenderContext& context) override;

private:
    Vector3 WorldPoint(int index) const;
    std::vector<Vector3> positions_;
};

} // namespace engine

/*
 * Stores a polyline's points and turns them into per-point draw data. Render measures distance
 * along the line in world space, uses that distance as a fraction to sample width, colour and
 * texture coordinate, then hands the points to AddLineStrip, which builds the triangles. Bounds
 * and drawing both read points through WorldPoint, so they agree on whether positions are local or
 * world.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/LineStrip.h"
#include "engine/render/RenderColor.h"

namespace engine {

// A negative count is treated as zero and empties the line, instead of wrapping to a huge unsigned
// size.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) { positions_.assign(positions.begin(), positions.end()); }

void LineRenderer::SetWidth(float start, float end) {
    // The multiplier returns to 1 so the curve's end values are the widths themselves; an earlier
    // multiplier would scale them.
    widthMultiplier = 1;
    widthCurve = AnimationCurve::Linear(0, start, 1, end);
}

// Does no range check, so callers must pass an index below positionCount().
Vector3 LineRenderer::WorldPoint(int index) const {
    const Vector3 p = positions_[static_cast<std::size_t>(index)];
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return {transform()->position(), {}};
    Bounds b{WorldPoint(0), {}};
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPoint(i));
    return b;
}

void LineRenderer::Render(RenderContext& context) {
    const int n = positionCount();
    if (n < 2) return;
    std::vector<float> along(static_cast<std::size_t>(n), 0.0f);
    // Points at x = 0, 1 and 4 give distances 0, 1 and 4, hence t = 0, 0.25 and 1 below.
    for (int i = 1; i < n; ++i) along[i] = along[i - 1] + (WorldPoint(i) - WorldPoint(i - 1)).magnitude();
    // When all points coincide the length is 0; dividing by 1 keeps t at 0 instead of NaN.
    const float total = along.back() > 0 ? along.back() : 1.0f;
    const Material* material = effectiveMaterial();
    const Color tint = material->color();
    std::vector<LinePoint> points(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = along[i] / total;
        points[i].position = WorldPoint(i);
        points[i].width = widthCurve.Evaluate(t) * widthMultiplier;
        points[i].color = render_detail::ToColor32(render_detail::Multiply(Color::Lerp(startColor, endColor, t), tint));
        points[i].u = t;
    }
    AddLineStrip(context.list, context.projection, points, material->mainTexture(), numCapVertices, loop);
}

} // namespace engine

/*
 * Projects a world-space polyline to the screen and builds one textured triangle strip from it,
 * plus optional round ends. Each surviving point yields a pair of vertices, pushed to either side
 * along the mitre direction, and each pair is joined to the one before it. Working in screen space
 * keeps the ribbon facing the viewer, with world widths converted at each point's own position.
 */
#include "engine/render/LineStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CameraProjection.h"

namespace engine {

namespace {

Vector2 Perpendicular(Vector2 d) { return {-d.y, d.x}; }

Vector2 Normalised(Vector2 v) {
    const float m = v.magnitude();
    return m > 1e-6f ? v / m : Vector2{0, 0};
}

// Builds a half disc as a triangle fan around the line's end, sweeping from one side through the
// outward direction to the other. With segments = 1 the angles are 0, 90 and 180 degrees, which
// makes two triangles. The whole cap uses one u, and v = 0.5, the middle of the ribbon.
void AddCap(DrawList& list, const Texture* texture, Vector2 centre, Vector2 direction, float halfWidth, Color32 colour,
            float u, int segments) {
    if (segments <= 0 || halfWidth <= 0) return;
    std::vector<DrawVertex> fan;
    std::vector<std::uint32_t> indices;
    fan.push_back({centre, {u, 0.5f}, colour});
    const Vector2 side = Perpendicular(direction);
    for (int i = 0; i <= segments + 1; ++i) {
        const float a = Mathf::PI * static_cast<float>(i) / static_cast<float>(segments + 1);
        const Vector2 offset = side * (std::cos(a) * halfWidth) + direction * (std::sin(a) * halfWidth);
        fan.push_back({centre + offset, {u, 0.5f}, colour});
        if (i > 0) {
            // Vertex 0 is the centre, so rim point i sits at index i + 1 and the previous rim
            // point at index i.
            indices.push_back(0);
            indices.push_back(static_cast<std::uint32_t>(i));
            indices.push_back(static_cast<std::uint32_t>(i + 1));
        }
    }
    list.AddTriangles(texture, fan, indices);
}

} // namespace

void AddLineStrip(DrawList& list, const CameraProjection& projection, std::span<const LinePoint> points,
                  const Texture* texture, int capVertices, bool loop) {
    // Drop repeated points: they have no direction.
    std::vector<Vector2> screen;
    // Runs parallel to screen and points into the caller's span, which must outlive this call.
    std::vector<const LinePoint*> kept;
    for (const LinePoint& p : points) {
        const Vector2 s = projection.ToScreen(p.position);
        // The comparison is with the last kept point, so a run of tiny steps is skipped only until
        // it has moved about 0.001 screen units in total.
        if (!screen.empty() && (s - screen.back()).sqrMagnitude() < 1e-6f) continue;
        screen.push_back(s);
        kept.push_back(&p);
    }
    const std::size_t n = screen.size();
    if (n < 2) return;
    // Two points cannot enclose anything, so a loop needs at least three distinct ones; otherwise
    // the line is drawn open.
    const bool closed = loop && n > 2;

    std::vector<DrawVertex> vertices;
    vertices.reserve(n * 2 + 2);
    std::vector<std::uint32_t> indices;
    // A closed line visits point 0 twice, giving the seam its own vertex pair so that u can end at
    // 1 there while the first pair keeps its own u.
    const std::size_t count = closed ? n + 1 : n;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = k % n;
        const bool first = i == 0 && !closed, last = i == n - 1 && !closed;
        const Vector2 in = first ? Normalised(screen[1] - screen[0]) : Normalised(screen[i] - screen[(i + n - 1) % n]);
        const Vector2 out = last ? in : Normalised(screen[(i + 1) % n] - screen[i]);
        Vector2 miter = Normalised(Perpendicular(in + out));
        // When the line doubles straight back, in + out cancels and there is no bisector, so the
        // incoming segment's side is used.
        if (miter.sqrMagnitude() == 0) miter = Perpendicular(in);
        // Widening by 1 / cosHalf keeps the ribbon's width constant through a bend: a 90 degree
        // turn gives about 0.707, so the offset grows 1.41 times. The floor of 0.25 caps that
        // growth at 4 times.
        const float cosHalf = std::max(0.25f, std::fabs(Vector2::Dot(miter, Perpendicular(in))));
        const float half = kept[i]->width * projection.PixelsPerUnitAt(kept[i]->position) * 0.5f / cosHalf;
        const float u = closed && k == n ? 1.0f : kept[i]->u;
        vertices.push_back({screen[i] + miter * half, {u, 1}, kept[i]->color});
        vertices.push_back({screen[i] - miter * half, {u, 0}, kept[i]->color});
        if (k > 0) {
            // For k = 1, b is 2 and the two triangles are (0, 1, 2) and (1, 3, 2), which share the
            // edge 1-2.
            const auto b = static_cast<std::uint32_t>(2 * k);
            indices.insert(indices.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
        }
    }
    list.AddTriangles(texture, vertices, indices);
    if (!closed && capVertices > 0) {
        const float ppu0 = projection.PixelsPerUnitAt(kept[0]->position);
        const float ppu1 = projection.PixelsPerUnitAt(kept[n - 1]->position);
        AddCap(list, texture, screen[0], Normalised(screen[0] - screen[1]), kept[0]->width * ppu0 * 0.5f, kept[0]->color,
               kept[0]->u, capVertices);
        AddCap(list, texture, screen[n - 1], Normalised(screen[n - 1] - screen[n - 2]), kept[n - 1]->width * ppu1 * 0.5f,
               kept[n - 1]->color, kept[n - 1]->u, capVertices);
    }
}

} // namespace engine

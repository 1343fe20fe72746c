/*
 * Collects triangles into shared vertex and index arrays and splits them into batches that a
 * backend can draw in order. AddRect builds corners for AddQuad, which hands two triangles to
 * AddTriangles, and that asks BatchFor whether the last batch can grow. The top of the clip stack
 * at the time of adding is stored in the batch, so later pushes and pops don't affect it.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

// Works on far edges: x spans 0..10 and 6..20 meet in x = 6, width 4. Disjoint rectangles get size
// 0, never a negative one.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clipStack_.clear();
}

DrawBatch& DrawList::BatchFor(const Texture* texture, BlendMode blend) {
    const bool clipped = !clipStack_.empty();
    const PixelRect clip = clipped ? clipStack_.back() : PixelRect{};
    if (!batches_.empty()) {
        DrawBatch& last = batches_.back();
        // Only the last batch is a candidate, since joining an earlier one would change the
        // drawing order of overlapping triangles.
        if (last.texture == texture && last.blend == blend && last.clipped == clipped && last.clip == clip)
            return last;
    }
    DrawBatch batch;
    batch.texture = texture;
    batch.blend = blend;
    batch.clipped = clipped;
    batch.clip = clip;
    batch.firstIndex = static_cast<std::uint32_t>(indices_.size());
    batches_.push_back(batch);
    return batches_.back();
}

void DrawList::AddTriangles(const Texture* texture, std::span<const DrawVertex> vertices,
                            std::span<const std::uint32_t> indices, BlendMode blend) {
    // Returning before BatchFor avoids opening a batch for nothing.
    if (indices.size() < 3) return;
    DrawBatch& batch = BatchFor(texture, blend);
    // Rebases indices onto the shared array: with 100 vertices stored, the caller's index 2
    // becomes 102.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    const std::size_t usable = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < usable; ++i) {
        // An index past the given vertices would read another draw's data; drop the whole triangle.
        if (indices[i] >= vertices.size()) continue;
        indices_.push_back(base + indices[i]);
    }
    indices_.resize(indices_.size() - (indices_.size() - batch.firstIndex) % 3);
    batch.indexCount = static_cast<std::uint32_t>(indices_.size()) - batch.firstIndex;
}

void DrawList::AddQuad(const Texture* texture, const Vector2 (&corners)[4], const Rect& uv, Color32 color,
                       BlendMode blend) {
    const DrawVertex v[4] = {
        {corners[0], {uv.x, uv.y}, color},
        {corners[1], {uv.x + uv.width, uv.y}, color},
        {corners[2], {uv.x + uv.width, uv.y + uv.height}, color},
        {corners[3], {uv.x, uv.y + uv.height}, color},
    };
    static constexpr std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, v, quad, blend);
}

void DrawList::AddRect(const Texture* texture, const Rect& r, const Rect& uv, Color32 color, BlendMode blend) {
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    AddQuad(texture, corners, uv, color, blend);
}

void DrawList::PushClipRect(const PixelRect& rect) {
    // Storing the intersection makes the top entry the whole effective clip, so a pop restores the
    // outer one.
    clipStack_.push_back(clipStack_.empty() ? rect : clipStack_.back().Intersect(rect));
}

void DrawList::PopClipRect() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

} // namespace engine

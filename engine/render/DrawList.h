#pragma once
// The one draw API shared by the world renderer and the UI canvas: textured, coloured triangles in
// target pixels (origin bottom left, y up), grouped into batches by texture, blend mode and clip
// rectangle. A backend (software rasteriser or SDL) executes a finished list onto its target.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

struct DrawVertex {
    Vector2 position;   // target pixels, origin bottom left
    Vector2 uv;         // 0..1, v = 0 at the texture's lowest row
    Color32 color{255, 255, 255, 255};
};

enum class BlendMode : std::uint8_t {
    Alpha,      // src·a + dst·(1 − a)
    Additive,   // dst + src·a
    Opaque,     // src replaces dst
};

// Integer rectangle in target pixels, origin bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
    bool empty() const { return width <= 0 || height <= 0; }
    PixelRect Intersect(const PixelRect& o) const;
};

struct DrawBatch {
    const Texture* texture = nullptr;   // null draws the vertex colour alone
    BlendMode blend = BlendMode::Alpha;
    bool clipped = false;
    PixelRect clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class DrawList {
public:
    void Clear();

    // Triangles by index into `vertices`; indices are relative to the given vertices.
    void AddTriangles(const Texture* texture, std::span<const DrawVertex> vertices,
                      std::span<const std::uint32_t> indices, BlendMode blend = BlendMode::Alpha);

    // A quad (corners bottom-left, bottom-right, top-right, top-left) showing `uv` of the texture.
    void AddQuad(const Texture* texture, const Vector2 (&corners)[4], const Rect& uv, Color32 color,
                 BlendMode blend = BlendMode::Alpha);

    // Axis-aligned rectangle helper for UI-like drawing.
    void AddRect(const Texture* texture, const Rect& pixels, const Rect& uv, Color32 color,
                 BlendMode blend = BlendMode::Alpha);

    // Clip rectangles nest: each push intersects with the current one; drawing outside is discarded.
    void PushClipRect(const PixelRect& rect);
    void PopClipRect();

    std::span<const DrawVertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    std::span<const DrawBatch> batches() const { return batches_; }
    bool empty() const { return batches_.empty(); }

private:
    DrawBatch& BatchFor(const Texture* texture, BlendMode blend);

    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawBatch> batches_;
    std::vector<PixelRect> clipStack_;
};

} // namespace engine

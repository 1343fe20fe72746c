/*
 * Turns a sprite into coloured, textured quads in the draw list of the render context. LocalRect
 * fixes the covered area around the pivot, and both the world bounds and the drawing start from
 * it. Render places that area with the transform, picks colours and texture from the material,
 * then emits one quad, or a grid of them when tiled.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Texture.h"

namespace engine {

using render_detail::Multiply;
using render_detail::ToColor32;

Rect SpriteRenderer::LocalRect() const {
    const Sprite* s = sprite_.get();
    if (!s) return {};
    const Vector2 units = s->size();
    const Vector2 pivot{s->normalizedPivot().x * units.x, s->normalizedPivot().y * units.y};
    if (drawMode == SpriteDrawMode::Simple) return {-pivot.x, -pivot.y, units.x, units.y};
    // Stretched and tiled sprites keep the pivot at the same relative place.
    const Vector2 p01 = s->normalizedPivot();
    return {-p01.x * size.x, -p01.y * size.y, size.x, size.y};
}

Bounds SpriteRenderer::bounds() const {
    const Rect r = LocalRect();
    const Transform* t = transform();
    Bounds b{t->position(), {0, 0, 0}};
    // An empty rectangle collapses to a point at the object's position.
    if (r.width == 0 && r.height == 0) return b;
    const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMin(), r.yMax(), 0}};
    Vector3 p = t->TransformPoint(corners[0]);
    b = {p, {0, 0, 0}};
    for (int i = 1; i < 4; ++i) b.Encapsulate(t->TransformPoint(corners[i]));
    return b;
}

void SpriteRenderer::Render(RenderContext& context) {
    const Sprite* s = sprite_.get();
    if (!s) return;
    const Texture* texture = s->texture();
    const Material* material = effectiveMaterial();
    const Rect local = LocalRect();
    if (local.width <= 0 || local.height <= 0) return;

    // World placement of the local plane: origin and the two axes.
    const Transform* t = transform();
    const Vector3 origin = t->position();
    const Vector3 ax = t->TransformVector({1, 0, 0});
    const Vector3 ay = t->TransformVector({0, 1, 0});
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    // Flips mirror around the pivot, which is the local origin: x from 0 to 2 becomes 0 to -2.
    // Texture coordinates stay with their vertices, so the picture is mirrored too.
    auto toScreen = [&](float x, float y) { return context.projection.ToScreen(origin + ax * (x * fx) + ay * (y * fy)); };

    Color tint = Multiply(color, material->color());
    Color32 bottom = ToColor32(tint), top = bottom;
    // Gradient materials take "_Color" at the bottom and "_Color2" at the top, each multiplied by
    // the renderer's colour.
    if (material->kind() == ShaderKind::Gradient) {
        bottom = ToColor32(Multiply(color, material->GetColor("_Color")));
        top = ToColor32(Multiply(color, material->GetColor("_Color2")));
    }
    // Both ends must be transparent to skip drawing; a gradient fading out at one end is still
    // visible.
    if (bottom.a == 0 && top.a == 0) return;
    const Texture* drawn = texture;
    if (material->kind() == ShaderKind::PaintTexture) {
        if (const Texture* paint = material->GetTexture("_PaintTex")) drawn = paint;
    }

    // The sprite's rectangle only applies to its own texture, so a paint texture is mapped whole.
    const Rect uv = drawn == texture ? s->uvRect() : Rect{0, 0, 1, 1};
    auto addCell = [&](float x0, float y0, float x1, float y1, Rect cellUv) {
        auto colourAt = [&](float y) {
            if (top == bottom) return bottom;
            // Measured over the full rectangle rather than the cell, so tiles share one gradient:
            // with y from -1 to 1, y = 0 gives 0.5.
            const float k = std::clamp((y - local.yMin()) / local.height, 0.0f, 1.0f);
            return ToColor32(Color::Lerp(bottom.ToColor(), top.ToColor(), k));
        };
        const DrawVertex v[4] = {
            {toScreen(x0, y0), {cellUv.xMin(), cellUv.yMin()}, colourAt(y0)},
            {toScreen(x1, y0), {cellUv.xMax(), cellUv.yMin()}, colourAt(y0)},
            {toScreen(x1, y1), {cellUv.xMax(), cellUv.yMax()}, colourAt(y1)},
            {toScreen(x0, y1), {cellUv.xMin(), cellUv.yMax()}, colourAt(y1)},
        };
        static constexpr std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        context.list.AddTriangles(drawn, v, quad);
    };

    if (drawMode != SpriteDrawMode::Tiled) {
        addCell(local.xMin(), local.yMin(), local.xMax(), local.yMax(), uv);
        return;
    }
    // Tiled: whole sprite cells from the bottom-left corner, the last ones cut.
    const Vector2 cell = s->size();
    if (cell.x <= 0 || cell.y <= 0) return;
    // The small subtraction absorbs rounding: 3.00001 cells give 3 columns instead of a sliver in
    // a fourth, while 2.5 still gives 3. The cap limits a sprite to 256 cells per axis.
    const int cols = std::min(256, static_cast<int>(std::ceil(local.width / cell.x - 1e-4f)));
    const int rows = std::min(256, static_cast<int>(std::ceil(local.height / cell.y - 1e-4f)));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const float x0 = local.xMin() + i * cell.x, y0 = local.yMin() + j * cell.y;
            const float x1 = std::min(x0 + cell.x, local.xMax()), y1 = std::min(y0 + cell.y, local.yMax());
            // A cut cell takes the same share of the texture, so a half-width cell shows half the
            // picture unsqueezed.
            const Rect cellUv{uv.x, uv.y, uv.width * (x1 - x0) / cell.x, uv.height * (y1 - y0) / cell.y};
            addCell(x0, y0, x1, y1, cellUv);
        }
    }
}

} // namespace engine

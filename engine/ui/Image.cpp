/*
 * Draws a textured or plain quad over the element's rectangle and reports the sprite's size to the
 * layout. Draw takes its area from DrawRect, which may shrink it to the sprite's aspect, then
 * either emits one quad or hands over to DrawFilled. That method crops the quad for the two linear
 * fills and builds a triangle fan for the radial ones, working in local coordinates and turning
 * points into screen vertices as they are added. The preferred sizes, which SetNativeSize also
 * uses, are the sprite's pixels times PixelsPerUnitScale.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h" // Sprite.h needs it complete
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Sprite* Image::sprite() const { return sprite_.get(); }
void Image::SetSprite(Sprite* sprite) {
    if (sprite == sprite_.get()) return;
    sprite_ = sprite;
    MarkLayoutForRebuild(); // the preferred size is the sprite's
}

void Image::SetFillAmount(float value) { fillAmount_ = Mathf::Clamp01(value); }

// Layout units per sprite pixel. With a reference of 100, a 64-pixel sprite at 50 pixels per unit
// gets a scale of 2 and a preferred width of 128. No sprite, or a density of zero or less, gives 1
// and avoids the division.
float Image::PixelsPerUnitScale() const {
    Sprite* s = sprite();
    if (!s || s->pixelsPerUnit() <= 0) return 1.0f;
    Canvas* c = canvas();
    float reference = c ? c->referencePixelsPerUnit : 100.0f;
    return reference / s->pixelsPerUnit();
}

float Image::preferredWidth() const {
    Sprite* s = sprite();
    return s ? s->rect().width * PixelsPerUnitScale() : 0.0f;
}

float Image::preferredHeight() const {
    Sprite* s = sprite();
    return s ? s->rect().height * PixelsPerUnitScale() : 0.0f;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite()) return;
    // The anchors are brought together first, so that the size delta is the full size and not an
    // addition to a stretched one.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    Sprite* s = sprite();
    // The size checks keep the two aspect divisions below away from zero.
    if (!preserveAspect || !s || s->rect().width <= 0 || s->rect().height <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    // Largest rectangle of the sprite's aspect inside the rect, placed by the pivot.
    float aspect = s->rect().width / s->rect().height;
    Vector2 p = rt->pivot();
    // A rectangle wider than the sprite keeps its height: 200x100 with a square sprite becomes
    // 100x100, and a pivot x of 0.5 moves it right by 50.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * p.x;
        r.width = w;
    } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * p.y;
        r.height = h;
    }
    return r;
}

void Image::Draw(UiDrawContext& context) const {
    Sprite* s = sprite();
    const Texture* texture = s ? s->texture() : nullptr;
    Rect uv = s ? s->uvRect() : Rect{0, 0, 1, 1};
    Rect local = DrawRect();
    if (type == Type::Filled) {
        DrawFilled(context, local, uv);
        return;
    }
    DrawLocalQuad(context, texture, local, uv, color());
}

namespace {

// Where a ray from `c` (inside or on the rectangle) in direction `d` leaves the rectangle.
Vector2 ExitPoint(const Rect& r, Vector2 c, Vector2 d) {
    float t = INFINITY;
    // Each edge the ray heads for gives a distance, and the nearest one is the exit. The threshold
    // matters when the centre lies on an edge: the float sine of 180 degrees is a tiny negative
    // number, which would otherwise hit the bottom edge at distance 0 and collapse the point onto
    // the centre.
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (!std::isfinite(t)) t = 0;
    return c + d * t;
}

// Brings an angle into one turn from 0, as fmod keeps the sign: -90 becomes 270.
float NormalizeDegrees(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

} // namespace

void Image::DrawFilled(UiDrawContext& context, const Rect& local, const Rect& uv) const {
    Sprite* s = sprite();
    const Texture* texture = s ? s->texture() : nullptr;
    float amount = fillAmount_;
    if (amount <= 0 || !context.list) return;
    // Texture coordinates follow the position in the whole rectangle, so the sprite stays in place
    // while the sector grows. A side of zero length maps to 0.
    auto uvAt = [&](Vector2 p) {
        float u = local.width != 0 ? (p.x - local.x) / local.width : 0;
        float v = local.height != 0 ? (p.y - local.y) / local.height : 0;
        return Vector2{uv.x + u * uv.width, uv.y + v * uv.height};
    };

    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = local;
        Rect partUv = uv;
        if (fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture shrink by the same fraction, so the sprite is cropped and not
            // squeezed. At 0.25 from the right, a 200-wide rectangle at x 0 draws from 150 to 200
            // with the last quarter of the texture.
            part.width *= amount;
            partUv.width *= amount;
            if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) {
                part.x = local.xMax() - part.width;
                partUv.x = uv.x + uv.width - partUv.width;
            }
        } else {
            part.height *= amount;
            partUv.height *= amount;
            if (fillOrigin == static_cast<int>(OriginVertical::Top)) {
                part.y = local.yMax() - part.height;
                partUv.y = uv.y + uv.height - partUv.height;
            }
        }
        DrawLocalQuad(context, texture, part, partUv, color());
        return;
    }

    // Radial: a sector around a centre (the middle, an edge's middle or a corner), starting at
    // the origin's direction and sweeping `amount` of the method's full angle.
    Vector2 centre = local.center();
    float start = 0, sweep = 0; // degrees, counter-clockwise from +x
    // Keeps the table index within 0 to 3 for whatever integer fillOrigin holds.
    int origin = fillOrigin & 3;
    if (fillMethod == FillMethod::Radial360) {
        static constexpr float kStart[4] = {270, 0, 90, 180}; // bottom, right, top, left
        start = kStart[origin];
        sweep = 360.0f * amount;
    } else if (fillMethod == FillMethod::Radial180) {
        static constexpr float kStart[4] = {180, 90, 0, 270}; // centre on bottom, left, top, right edge
        const Vector2 centres[4] = {{local.center().x, local.yMin()}, {local.xMin(), local.center().y},
                                    {local.center().x, local.yMax()}, {local.xMax(), local.center().y}};
        centre = centres[origin];
        start = kStart[origin];
        sweep = 180.0f * amount;
        // The table holds the clockwise start. Counter-clockwise begins at the other end of the
        // same half: from the bottom edge, 180 down to 0 becomes 0 up to 180.
        if (!fillClockwise) start = NormalizeDegrees(start + 180.0f);
    } else { // Radial90
        static constexpr float kStart[4] = {90, 0, 270, 180}; // corner bottom-left, top-left, top-right, bottom-right
        const Vector2 centres[4] = {{local.xMin(), local.yMin()}, {local.xMin(), local.yMax()},
                                    {local.xMax(), local.yMax()}, {local.xMax(), local.yMin()}};
        centre = centres[origin];
        start = kStart[origin];
        sweep = 90.0f * amount;
        // Same swap over a quarter turn: at the bottom-left corner the start goes from 90 to 0.
        if (!fillClockwise) start = NormalizeDegrees(start - 90.0f);
    }
    float direction = fillClockwise ? -1.0f : 1.0f;

    // Boundary angles: start, every corner strictly inside the sweep, end.
    std::vector<float> steps{0.0f};
    const Vector2 corners[4] = {{local.xMin(), local.yMin()}, {local.xMax(), local.yMin()},
                                {local.xMax(), local.yMax()}, {local.xMin(), local.yMax()}};
    // Without the corners, a triangle between rim points on two different edges would cut the
    // corner off. For a square with Radial360, clockwise from the bottom at 0.25, the sweep is 90
    // and the bottom-left corner falls at 45.
    for (const Vector2& k : corners) {
        Vector2 d = k - centre;
        // The centre of a Radial90 fill is itself a corner and has no direction.
        if (d.sqrMagnitude() < 1e-8f) continue;
        float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        float progress = NormalizeDegrees((angle - start) * direction);
        if (progress > 0 && progress < sweep) steps.push_back(progress);
    }
    steps.push_back(sweep);
    // The corners were found in rectangle order; the fan needs them in sweep order.
    std::sort(steps.begin(), steps.end());

    Color32 c = Color32::FromColor(DrawColor(color(), context));
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    auto add = [&](Vector2 localPoint) {
        vertices.push_back({LocalToScreen(context, localPoint), uvAt(localPoint), c});
    };
    add(centre);
    for (float step : steps) {
        float a = (start + step * direction) * Mathf::Deg2Rad;
        add(ExitPoint(local, centre, {std::cos(a), std::sin(a)}));
    }
    // Vertex 0 is the centre, shared by all triangles; steps 0, 45 and 90 give four vertices and
    // two triangles.
    for (std::uint32_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    if (!indices.empty()) context.list->AddTriangles(texture, vertices, indices);
}

} // namespace engine

#pragma once
// A rectangle of a texture with a pivot and a scale (pixels per unit).

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Object {
public:
    // `rect` in texture pixels, `pivot` normalised within the rect (0.5, 0.5 is the centre).
    static Sprite* Create(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit = 100.0f);

    Sprite(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

    Texture* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    Rect textureRect() const { return rect_; }
    // Pivot in pixels from the rect's bottom-left corner.
    Vector2 pivot() const { return {pivot01_.x * rect_.width, pivot01_.y * rect_.height}; }
    Vector2 normalizedPivot() const { return pivot01_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The rect in texture coordinates (0..1), ready for drawing.
    Rect uvRect() const;
    // Local bounds in units around the pivot.
    Bounds bounds() const;
    // Size in world units.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

private:
    Ref<Texture> texture_;
    Rect rect_;
    Vector2 pivot01_;
    float pixelsPerUnit_;
};

} // namespace engine

/*
 * Converts a pixel rectangle of a texture into normalised texture coordinates and unit-sized
 * bounds.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace engine {

Sprite* Sprite::Create(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    return Object::New<Sprite>(texture, rect, pivot, pixelsPerUnit);
}

// A zero, negative or NaN scale becomes 100, so size() has a positive divisor.
Sprite::Sprite(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : Object(texture ? texture->name : std::string()), texture_(texture), rect_(rect), pivot01_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

Rect Sprite::uvRect() const {
    const Texture* t = texture_.get();
    if (!t || t->width() <= 0 || t->height() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Bounds Sprite::bounds() const {
    const Vector2 s = size();
    const Vector2 p{pivot01_.x * s.x, pivot01_.y * s.y};
    // Centre, then half extents, relative to the pivot: size (2, 1) with pivot (0, 0) gives centre
    // (1, 0.5).
    return {{s.x * 0.5f - p.x, s.y * 0.5f - p.y, 0}, {s.x * 0.5f, s.y * 0.5f, 0}};
}

} // namespace engine

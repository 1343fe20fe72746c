#pragma once
// Draws a sprite on the object's transform, tinted, optionally flipped, stretched or tiled.

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public Renderer {
public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* s) { sprite_ = s; }

    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Size in units used by the sliced and tiled draw modes.
    Vector2 size{1, 1};
    // Inside: drawn only within the active sprite masks (see SpriteMask). Outside is recorded and
    // drawn like None.
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    Bounds bounds() const override;
    void Render(RenderContext& context) override;

private:
    // Local rectangle in units (before flips) that the sprite covers.
    Rect LocalRect() const;
    Ref<Sprite> sprite_;
};

// A sprite shape from content: its fill is drawn like a sprite in the given colour.
class SpriteShapeRenderer : public SpriteRenderer {};

} // namespace engine

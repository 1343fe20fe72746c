/*
 * Draws a texture as one quad over the object's rectangle, combining its own UV rectangle and
 * colour with those of the material, if one is set.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Texture* RawImage::texture() const { return texture_.get(); }
void RawImage::SetTexture(Texture* texture) { texture_ = texture; }

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    Texture* tex = texture();
    if (!rt || !tex) return;
    // Joined anchors take the parent's size out of the sum, so sizeDelta alone is the size: 256
    // pixels at UV width 0.5 give 128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({tex->width() * uvRect.width, tex->height() * uvRect.height});
}

void RawImage::Draw(UiDrawContext& context) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Shifted as a copy, so offsets don't pile up in uvRect from draw to draw.
    Rect uv = uvRect;
    Color tint = color();
    if (Material* m = materialIfSet()) {
        Vector2 offset = m->mainTextureOffset();
        uv.x += offset.x;
        uv.y += offset.y;
        Color c = m->color();
        tint = {tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a};
    }
    DrawLocalQuad(context, texture(), rt->rect(), uv, tint);
}

} // namespace engine

/*
 * Turns the scene's line setting into a stroke style.
 */
#include "engine/kits/coloring/LineConfig.h"

namespace engine::coloring {

StrokeStyle LineConfig::Style() const {
    StrokeStyle style;
    style.shape = brush.shape;
    style.diameter = diameter();
    style.spacing = brush.spacing;
    style.colour = Color32::FromColor(color);
    // Points at the texture's own pixels, which must outlive the style; an empty picture counts as
    // none.
    if (Texture* t = texture.get(); t && !t->pixelBuffer().empty()) style.texture = &t->pixelBuffer();
    return style;
}

} // namespace engine::coloring

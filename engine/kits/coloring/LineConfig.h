#pragma once
// The painting scene's line setting: the brush that paints, its scale, colour and texture.
// Tools and palettes write it; the canvas paints with it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/kits/coloring/Brush.h"
#include "engine/kits/coloring/PaintSurface.h"
#include "engine/render/Texture.h"

namespace engine::coloring {

class LineConfig : public Component {
public:
    // Key of the brush choice in the stored settings.
    std::string lineName = "LineConfig";
    Brush brush;
    float scale = 1.0f;
    Color color = Color::black();
    // Pattern or sticker picture; readable.
    Ref<Texture> texture;

    // Tip diameter in page pixels.
    float diameter() const { return brush.size * scale; }
    // The stroke style for the current setting (the texture is read, not copied).
    StrokeStyle Style() const;
};

} // namespace engine::coloring

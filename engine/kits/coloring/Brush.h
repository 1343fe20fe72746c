#pragma once
// What the child paints with: a named brush of a shape and size.

#include <string>

namespace engine::coloring {

enum class BrushShape {
    Round,   // an even, smooth-edged line
    Crayon,  // a line with paper grain left unpainted
    Spray,   // scattered dots around the line
    Pattern, // the line setting's texture painted through a round tip
    Sticker, // the line setting's texture placed once per tap
};

struct Brush {
    std::string name = "Brush";
    BrushShape shape = BrushShape::Round;
    // Tip diameter in page pixels at line scale 1 (stickers: the sticker's width).
    float size = 24.0f;
    // Distance between stamps along a stroke, as a fraction of the tip diameter.
    float spacing = 0.2f;
};

} // namespace engine::coloring

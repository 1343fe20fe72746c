#pragma once
// Outlines of the opaque parts of an image, for polygon colliders shaped from a sprite: the
// boundary of the texels with alpha above 0, traced along texel edges and simplified to
// `tolerance` texels. Points are in texel units from the image's bottom-left corner, outer
// boundaries only (counter-clockwise); holes are filled.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// `alpha` holds width * height values, row 0 at the bottom.
std::vector<std::vector<Vector2>> TraceAlphaOutlines(const std::vector<std::uint8_t>& alpha, int width, int height,
                                                     float tolerance = 1.0f);

} // namespace engine

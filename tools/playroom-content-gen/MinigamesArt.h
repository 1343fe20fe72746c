#pragma once
// Pictures of the small games: white shapes that the scenes tint (pieces, places, circles,
// sheep, clouds), the finger, the raccoon of the finale and the lamp. Each call draws the same
// pixels every time.

#include <string_view>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace content_gen {

// The picture names, drawn by MinigamesPicture; each goes to "minigames/<name>.png".
const std::vector<std::string_view>& MinigamesPictures();
// 128x128 unless told otherwise in the list's comments (MinigamesArt.cpp).
engine::PixelBuffer MinigamesPicture(std::string_view name);

} // namespace content_gen

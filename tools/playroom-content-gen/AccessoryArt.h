#pragma once
// Pictures of the accessories some cars carry: a monkey riding a wheel, its spring, a rocket and its
// flame. Packed with the cars game's pictures under "cars/<name>"; each call draws the same pixels.

#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace content_gen {

const std::vector<std::string>& AccessoryPictures();
// Throws for a name that AccessoryPictures does not list.
engine::PixelBuffer AccessoryPicture(const std::string& name);

} // namespace content_gen

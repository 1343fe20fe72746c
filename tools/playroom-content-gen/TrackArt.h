#pragma once
// Pictures of what stands on the cars game's tracks: goo, loops, pads, rough road, crates, cakes,
// balloons, gifts, cones, puddles, caves, creatures, eyes, clouds and lanterns. Part of the cars
// bundle ("cars/<name>"); each call draws the same pixels every time.

#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace content_gen {

const std::vector<std::string>& TrackPictures();
// Throws for a name that TrackPictures does not list.
engine::PixelBuffer TrackPicture(const std::string& name);

} // namespace content_gen

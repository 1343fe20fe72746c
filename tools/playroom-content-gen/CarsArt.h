#pragma once
// Pictures of the cars game, packed into its downloadable bundle under "cars/<name>": car bodies
// in the garages' colours, a wheel, the drivers, the garage fronts and gates, the track's hills
// and the finish flag. Each call draws the same pixels every time.

#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace content_gen {

// The picture names, drawn by CarsPicture; each becomes the bundle key "cars/<name>".
const std::vector<std::string>& CarsPictures();
engine::PixelBuffer CarsPicture(const std::string& name);
// The garage departments' pictures among them: tool icons, brushes, stickers, wheels, skis.
const std::vector<std::string>& GaragePictures();

} // namespace content_gen

#pragma once
// Pictures of the Christmas sleigh ride, packed with the cars game's pictures under
// "cars/<name>": Santa in his flying sleigh, a snow drift for the road's edge and a snowflake.

#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace content_gen {

const std::vector<std::string>& WinterPictures();
engine::PixelBuffer WinterPicture(const std::string& name);

} // namespace content_gen

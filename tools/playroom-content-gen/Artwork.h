#pragma once
// The placeholder pictures of the demo content. Each call draws the same pixels every time.

#include <string_view>

#include "engine/render/PixelBuffer.h"
#include "tools/playroom-content-gen/GameLabels.h"

namespace content_gen {

engine::PixelBuffer DaySky();    // 1280x720
engine::PixelBuffer NightSky();  // 1280x720
engine::PixelBuffer Ground();    // 1280x240, hills on transparent
engine::PixelBuffer GameTile(const GameLabel& game);        // 320x320 card
engine::PixelBuffer GamePreview(const GameLabel& game);     // 440x330
engine::PixelBuffer GameBackground(const GameLabel& game);  // 1280x720
engine::PixelBuffer Panel();        // 640x440
engine::PixelBuffer Button();       // 260x96
engine::PixelBuffer RoundButton();  // 128x128
engine::PixelBuffer Backdrop();     // 8x8 opaque black
engine::PixelBuffer Dot();          // 32x32
engine::PixelBuffer UiIcon(std::string_view name); // 96x96, see DrawUiIcon

} // namespace content_gen

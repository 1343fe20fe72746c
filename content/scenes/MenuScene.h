#pragma once
// The "Menu" scene: the carousel of game tiles with their titles, idle animations and sounds,
// the scenery around it (day and night, rows that follow the ring, drifting clouds, sparkles
// under the finger), the corner buttons, the popups and the privacy notice.

#include "engine/core/Scene.h"

namespace playroom::content {

void BuildMenu(engine::Scene scene);

} // namespace playroom::content

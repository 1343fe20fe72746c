#pragma once
// The props, obstacles and pickups that stand on a track's road pieces: which ones a piece of each
// game carries and where along its road they go.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace playroom::content::cars_content {

// Dresses candidate piece `index` of `game`'s track; `road` is the piece's road line in its local space.
void DressTrackPiece(const std::string& game, int index, engine::GameObject* piece, const std::vector<engine::Vector2>& road);

} // namespace playroom::content::cars_content

#include "content/games/cars/TrackProps.h"

#include "engine/core/GameObject.h"

namespace playroom::content::cars_content {

void DressTrackPiece(const std::string&, int, engine::GameObject*, const std::vector<engine::Vector2>&) {}

} // namespace playroom::content::cars_content

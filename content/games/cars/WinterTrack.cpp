#include "content/games/cars/WinterTrack.h"

namespace playroom::content::cars_content {

void DressWinterTrack(cars::race::TracksGenerator*, engine::Camera*) {}

} // namespace playroom::content::cars_content

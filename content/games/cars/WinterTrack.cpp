#include "content/games/cars/WinterTrack.h"

#include "src/cars/race/CarWheelSleighActivator.h"

namespace playroom::content::cars_content {

void DressWinterTrack(cars::race::TracksGenerator*, engine::Camera*) {
    // Before the race enables the car, so its wheels get their trails on this track.
    cars::race::InstallSleighTrails();
}

} // namespace playroom::content::cars_content

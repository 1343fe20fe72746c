#pragma once
// The Christmas game's sleigh ride: Santa flying beside the car through its follow point, the
// sleigh's runner trails and the snow along the road.

namespace engine {
class Camera;
}

namespace cars::race {
class TracksGenerator;
}

namespace playroom::content::cars_content {

// Dresses the winter track once its road pieces and finish exist.
void DressWinterTrack(cars::race::TracksGenerator* generator, engine::Camera* camera);

} // namespace playroom::content::cars_content

#pragma once
// Templates of the cars game: the cars, the drivers and the shared managers object.

#include <string>

namespace engine {
class GameObject;
class Sprite;
} // namespace engine

namespace playroom::content::cars_content {

inline constexpr const char* kLabel = "cars";
inline constexpr int kCarsLayer = 8;
inline constexpr int kRoadLayer = 9;

// A picture of the cars bundle ("cars/<name>"); null before the bundle is there.
engine::Sprite* CarsSprite(const std::string& name);
// A car object named `key` with its body picture, two wheels on joints and the driver's seat "Hero".
engine::GameObject* BuildCar(const std::string& key, const std::string& sprite, bool asTemplate);
engine::GameObject* BuildDriver(const std::string& game);
engine::GameObject* ManagersTemplate();
void RegisterTemplates();

} // namespace playroom::content::cars_content

#pragma once
// The garage's departments as the child sees them: the paint tray with every tool, the sponge, the
// colour swatches and the clear buttons; the sticker shelf; the upgrade platforms; the wheel shelf;
// and the paint surface laid over the car. Also the wheel and upgrade templates they load.

#include <vector>

#include "content/games/cars/CarsContent.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace cars::garage {
class DepartmentBase;
}

namespace playroom::content::cars_content {

struct GarageDepartments {
    std::vector<cars::garage::DepartmentBase*> departments; // paint, stickers, upgrades, wheels
    engine::GameObject* paintSurface = nullptr;
};

GarageDepartments BuildGarageDepartments(const GarageLook& garage, engine::Transform* parent);

// "Wheels<Game>/<key>.prefab" for the wheels of every garage's shelf.
void RegisterWheelTemplates();
// "Upgrades<Game>/<type>/<key>.prefab" for the items of every garage's upgrade platforms.
void RegisterUpgradeTemplates();

} // namespace playroom::content::cars_content

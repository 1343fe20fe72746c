#pragma once
// The four garages of the cars game; their names form the scene names "Garage_" + name and
// "City_" + name. `None` names no scene.

#include <string>

namespace cars::core {

enum class GarageNameEnum { City = 0, Construction = 1, Christmas = 2, Halloween = 3, None = 4 };

inline std::string ToString(GarageNameEnum garage) {
    switch (garage) {
    case GarageNameEnum::City: return "City";
    case GarageNameEnum::Construction: return "Construction";
    case GarageNameEnum::Christmas: return "Christmas";
    case GarageNameEnum::Halloween: return "Halloween";
    case GarageNameEnum::None: break;
    }
    return "None";
}

} // namespace cars::core

/*
 * Holds the table of the four garages and their cars, and the single entry point that names the
 * physics layers and then registers templates, resources and scenes. The strings in the table are
 * used as keys: scene names, picture names and car templates are put together from them, so
 * changing one means changing what it refers to.
 */
#include "content/games/cars/CarsContent.h"

#include "content/games/cars/CarsScenes.h"
#include "content/games/cars/CarsTemplates.h"
#include "content/games/cars/GarageDepartments.h"
#include "content/games/cars/GlimBrushResources.h"
#include "engine/content/Content.h"
#include "engine/physics/LayerMask.h"

namespace playroom::content {

namespace cars_content {

const std::vector<GarageLook>& Garages() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The City entry, for example, leads to the scenes OutDoorHD, Garage_City and
    // City_City.
    static const std::vector<GarageLook> garages = {
        {"City", "OutDoorHD", {{"01_Red", "car_red"}, {"02_Blue", "car_blue"}, {"03_Green", "car_green"}, {"04_Yellow", "car_yellow"}}},
        {"Construction", "OutDoorHD_Construction",
         {{"01_Dumper", "truck_orange"}, {"02_Mixer", "truck_grey"}, {"03_Digger", "digger_yellow"}, {"04_Loader", "truck_blue"}}},
        // The winter garage's cars carry the winter car keys that the ski parts know.
        {"Christmas", "OutDoorHD_Christmas",
         {{"01_Crystal", "sleigh_crystal"}, {"02_Christmas tree", "sleigh_tree"}, {"03_RedTruckSleigh", "sleigh_red"},
          {"04_Candy", "sleigh_candy"}}},
        {"Halloween", "OutDoorHD_Halloween",
         {{"01_Ghost", "spooky_purple"}, {"02_Pumpkin", "spooky_pumpkin"}, {"03_Bat", "spooky_black"}, {"04_Slime", "spooky_green"}}},
    };
    return garages;
}

} // namespace cars_content

void RegisterCarsContent(const games::GameEntry& game) {
    engine::LayerMask::SetLayerName(cars_content::kCarsLayer, "Cars");
    engine::LayerMask::SetLayerName(cars_content::kRoadLayer, "Road");
    cars_content::RegisterTemplates();
    cars_content::RegisterWheelTemplates();
    cars_content::RegisterUpgradeTemplates();
    cars_content::RegisterGlimBrushResources();
    cars_content::RegisterScenes(std::string(game.firstScene));
}

} // namespace playroom::content

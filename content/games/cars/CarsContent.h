#pragma once
// The cars game's content: the scenes and templates registered under its label.

#include <string>
#include <vector>

#include "content/catalogue/GameCatalogue.h"

namespace playroom::content {

// Registers the start screen (the tile's first scene), the car list, garage and track of each of
// the four garages, the car, driver and managers templates.
void RegisterCarsContent(const games::GameEntry& game);

namespace cars_content {

struct CarLook {
    std::string key;    // car key: the car object's name and its template key "Cars/<key>.prefab"
    std::string sprite; // body picture "cars/<sprite>"
};

struct GarageLook {
    std::string game;        // "City", "Construction", "Christmas", "Halloween"
    std::string listScene;   // the car list scene, beginning with "OutDoor"
    std::vector<CarLook> cars;
};

const std::vector<GarageLook>& Garages();

} // namespace cars_content

} // namespace playroom::content

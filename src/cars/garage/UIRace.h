#pragma once
// Two scene buttons that load a race scene or a garage scene straight through the engine's scene
// loader, past the cars game's scene switcher (so no mode event is raised). The names default to
// "Race" and "Garage_Standart"; the cars game registers no scene of those names, so its content
// places no `UIRace`.

#include <string>

#include "engine/core/Behaviour.h"

namespace cars::garage {

class UIRace : public engine::Behaviour {
public:
    std::string raceScene = "Race";
    std::string garageScene = "Garage_Standart";

    void ReloadRaceScene();
    void LoadGarageScene();

    const engine::MethodTable* methodTable() const override;
};

} // namespace cars::garage

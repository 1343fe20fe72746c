/*
 * Loads the scene named in the matching field, and lists both loaders in the method table so they
 * can be found by name.
 */
#include "src/cars/garage/UIRace.h"

#include "engine/core/MethodTable.h"
#include "engine/core/SceneManager.h"

namespace cars::garage {

void UIRace::ReloadRaceScene() { engine::SceneManager::LoadScene(raceScene); }

void UIRace::LoadGarageScene() { engine::SceneManager::LoadScene(garageScene); }

const engine::MethodTable* UIRace::methodTable() const {
    // Built on the first call and shared by all instances, starting from the base behaviour's
    // table.
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("ReloadRaceScene", &UIRace::ReloadRaceScene)
                                                 .Add("LoadGarageScene", &UIRace::LoadGarageScene);
    return &table;
}

} // namespace cars::garage

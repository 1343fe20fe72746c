/*
 * Combines the active scene's name with the finish flag; a scene without an EndOfRace instance
 * counts as a race still running.
 */
#include "src/cars/track/RaceGate.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "src/cars/race/EndOfRace.h"

namespace cars::track {

bool PropsLive() {
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    if (scene.starts_with("Garage") || scene.starts_with("OutDoor")) return false;
    const race::EndOfRace* finish = race::EndOfRace::instance.get();
    return !(finish && finish->_isFinished);
}

} // namespace cars::track

/*
 * Passes scene changes to the global scene manager and turns the begin and end of each load into
 * the static events that car parts listen to. LoadScene hands over two callbacks; the first picks
 * an event from the target name, the second from the scene that is active after the load. The
 * second also sets the physics step and drops the kept car where it must not survive.
 */
#include "src/cars/core/CarScenesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/ModuleState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "src/cars/core/CarManager.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace cars::core {

namespace {

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

std::string ActiveSceneName() { return engine::SceneManager::GetActiveScene().name(); }

struct ListedGarage {
    std::optional<GarageNameEnum> garage;
};

} // namespace

std::optional<GarageNameEnum>& CarScenesManager::listedGarage() {
    return engine::ModuleState<ListedGarage>::Get().garage;
}

void CarScenesManager::Awake() {
    instance = this;
    CarSceneSwitcher::Register(this);
}

void CarScenesManager::Start() { GetCurrentGame(); }

bool CarScenesManager::isChristmasScene() { return ActiveSceneName() == "City_Christmas"; }

bool CarScenesManager::IsTrack() { return StartsWith(ActiveSceneName(), "City"); }

void CarScenesManager::LoadScene(const std::string& levelName, float delayScreen) {
    GlobalSceneManager* scenes = GlobalSceneManager::instance.get();
    if (!scenes) return;
    // The callbacks hold a Ref instead of a bare pointer because this object can be destroyed
    // before they run, for example on arrival in the menu; they then do nothing.
    engine::Ref<CarScenesManager> self(this);
    scenes->LoadScene(
        levelName,
        [self, levelName] {
            if (CarScenesManager* m = self.get()) m->ExecuteOnSceneLoadBegin(levelName);
        },
        [self] {
            if (CarScenesManager* m = self.get()) m->ExecuteOnSceneLoadedAction();
        },
        delayScreen);
}

void CarScenesManager::GetCurrentGame() {
    const std::optional<GarageNameEnum>& listed = listedGarage();
    // Without a listed garage, or with None, currentGame keeps its earlier value.
    if (listed && *listed != GarageNameEnum::None) currentGame = ToString(*listed);
}

void CarScenesManager::ExecuteOnSceneLoadBegin(const std::string& sceneName) {
    if (StartsWith(sceneName, "Garage_")) {
        onGarageLoad.Raise();
        return;
    }
    // The test above looks at the target scene, this one at the active scene. With "City_X"
    // active, loading "Menu" raises onTrackLoad, while loading "Garage_X" has already returned
    // after onGarageLoad.
    if (IsTrack()) onTrackLoad.Raise();
}

void CarScenesManager::ExecuteOnSceneLoadedAction() {
    const std::string sceneName = ActiveSceneName();
    // The step is reset before the branches, so a scene that follows a track cannot inherit the
    // shorter one; only the track branch sets it again.
    engine::Time::SetFixedDeltaTime(kDefaultStep);
    if (StartsWith(sceneName, "OutDoor")) {
        // The old car goes and currentGame is refreshed before the event, so listeners see the new
        // state.
        if (CarManager* cars = CarManager::instance.get()) cars->DestroyCarInMemory();
        GetCurrentGame();
        onCarsListLoaded.Raise();
    } else if (sceneName.find("Garage_") != std::string::npos) {
        onGarageLoaded.Raise();
    } else if (IsTrack()) {
        engine::Time::SetFixedDeltaTime(kTrackStep);
        onTrackLoaded.Raise();
    } else if (sceneName == "Menu") {
        // The kept car outlives scene loads: without this it would stay alive in the menu and the
        // next garage would reuse it instead of the car picked.
        if (CarManager* cars = CarManager::instance.get()) cars->DestroyCarInMemory();
        engine::Object::Destroy(gameObject());
    }
}


} // namespace cars::core

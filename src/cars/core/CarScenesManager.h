#pragma once
// The one place through which the cars game changes scene: car lists ("OutDoor..."), garages
// ("Garage_" + game) and tracks ("City_" + game). Loads through GlobalSceneManager, owns the
// physics step (0.01 s on tracks, 0.02 s elsewhere) and tells car parts, props and sounds which
// mode they are in through five static events. The back key reaches it as the shell's
// CarSceneSwitcher.

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/PerRuntimeEvent.h"
#include "engine/core/Ref.h"
#include "src/cars/core/GarageNameEnum.h"
#include "src/shell/sceneloading/CarSceneSwitcher.h"

namespace cars::core {

class CarScenesManager : public engine::Behaviour, public CarSceneSwitcher {
public:
    static inline engine::Ref<CarScenesManager> instance;

    // A car list has finished loading / a garage / a track. Each runtime has its own.
    static inline engine::PerRuntimeEvent<struct CarsListLoadedTag> onCarsListLoaded;
    static inline engine::PerRuntimeEvent<struct GarageLoadedTag> onGarageLoaded;
    static inline engine::PerRuntimeEvent<struct TrackLoadedTag> onTrackLoaded;
    // A garage is about to load; the car is about to go to a track, or a track is being left
    // for a scene that is not a garage.
    static inline engine::PerRuntimeEvent<struct GarageLoadTag> onGarageLoad;
    static inline engine::PerRuntimeEvent<struct TrackLoadTag> onTrackLoad;

    // The garage of the car list created last (its SwipeScroll sets it when it wakes); none in
    // a new runtime.
    static std::optional<GarageNameEnum>& listedGarage();

    static constexpr float kTrackStep = 0.01f;
    static constexpr float kDefaultStep = 0.02f;

    std::string currentGame = "City";

    void Awake() override;
    void Start() override;

    static bool isChristmasScene();
    static bool IsTrack();

    void LoadScene(const std::string& levelName, float delayScreen) override;
    void GetCurrentGame();
    void ExecuteOnSceneLoadBegin(const std::string& sceneName);
    void ExecuteOnSceneLoadedAction();
};

} // namespace cars::core

#pragma once
// Turns names into object templates for the cars game: the picked car and the garage's driver
// from the downloadable content, wheels when they are fitted, and the track's finish and
// background templates. Keeps the content handles so they are released once the objects made
// from them are gone. Everything is static and kept by the current runtime.

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/cars/core/CarView.h"

namespace engine {
class GameObject;
}

namespace cars::core {

class ResourcesManager : public engine::Behaviour {
public:
    static constexpr const char* kSuffix = ".prefab";

    // The loaded car and driver templates (null until loaded, and once their runtime is gone).
    static inline engine::Ref<engine::GameObject> carPrefab;
    static inline engine::Ref<engine::GameObject> heroPrefab;

    // Track templates by folder ("Tracks/<track>/TrackFinish", "Tracks/<track>/Background"), in
    // name order; the track content registers them.
    static void RegisterTrackTemplate(const std::string& folder, const std::string& name,
                                      std::function<engine::GameObject*()> builder);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void LoadCarPrefabFromOrlumen(const std::string& objectPath);
    static void LoadHeroPrefabFromOrlumen(const std::string& objectPath);
    // True once both loads have finished; `failed` tells whether either gave nothing.
    static bool CarAndHeroLoaded(bool* failed = nullptr);
    static void GetWheelPrefab(const std::string& mainPath, const std::string& wheelKey, WheelPosition position);
    static engine::GameObject* GetTrackBackground(const std::string& trackName);
    static engine::GameObject* GetTrackFinish(const std::string& trackName);
    static std::vector<engine::GameObject*> LoadPrefabsFromResources(const std::string& path);
    static void ReleaseInGarage();
    static void ReleaseInOutDoor();

private:
    engine::EventToken releaseToken_ = 0;
};

} // namespace cars::core

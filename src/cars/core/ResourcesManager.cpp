/*
 * Loads and keeps object templates by two routes. Cars, drivers and wheels come asynchronously
 * from the content system, and their handles stay in a per-runtime state until a release method
 * gives them back. Track templates come from registered builders, which run on the first request
 * and whose results are kept. A caller starts the car and driver loads, polls CarAndHeroLoaded,
 * and then reads the two static prefab references.
 */
#include "src/cars/core/ResourcesManager.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ModuleState.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace cars::core {

namespace {

// `made` caches what `builder` returned, so repeated requests share one template.
struct TrackTemplate {
    std::function<engine::GameObject*()> builder;
    engine::Ref<engine::GameObject> made;
};

// The content handles and track templates of the current runtime.
struct Loaded {
    engine::ContentHandle carOperation;
    engine::ContentHandle heroOperation;
    std::vector<engine::ContentHandle> inGarage;
    std::vector<engine::ContentHandle> inCar;
    // folder -> name -> template (names in order).
    std::map<std::string, std::map<std::string, TrackTemplate>> trackFolders;
};

Loaded& State() { return engine::ModuleState<Loaded>::Get(); }

std::map<std::string, std::map<std::string, TrackTemplate>>& TrackFolders() { return State().trackFolders; }

// The callback keeps the raw `into` pointer, so the target must outlive the load; both callers
// pass static members. The caller must store the returned handle, as it is needed for the release.
engine::ContentHandle LoadTemplate(const std::string& key, engine::Ref<engine::GameObject>* into) {
    engine::ContentHandle handle = engine::Content::LoadAssetAsync<engine::GameObject>(key);
    if (into) {
        *into = nullptr;
        // The target is cleared before this is attached, so a result that is ready at once is not
        // wiped and an old template is not taken for the new one.
        handle->OnCompleted([into](engine::AsyncOperation& op) {
            auto& content = static_cast<engine::ContentOperation&>(op);
            *into = content.Result<engine::GameObject>();
        });
    }
    return handle;
}

} // namespace

void ResourcesManager::RegisterTrackTemplate(const std::string& folder, const std::string& name,
                                             std::function<engine::GameObject*()> builder) {
    // Registering the same folder and name again replaces the builder and forgets the template
    // already made.
    TrackFolders()[folder][name] = TrackTemplate{std::move(builder), {}};
}

void ResourcesManager::Awake() {
    State().inGarage.clear();
    State().inCar.clear();
}

void ResourcesManager::OnEnable() {
    if (GlobalSceneManager* scenes = GlobalSceneManager::instance.get()) {
        releaseToken_ = scenes->onAnySceneLoad.Add(this, [] { ReleaseInGarage(); });
    }
}

void ResourcesManager::OnDisable() {
    if (GlobalSceneManager* scenes = GlobalSceneManager::instance.get(); scenes && releaseToken_)
        scenes->onAnySceneLoad.Remove(releaseToken_);
    // Zero means not subscribed, which makes the second pass through here from OnDestroy harmless.
    releaseToken_ = 0;
}

void ResourcesManager::OnDestroy() { OnDisable(); }

void ResourcesManager::LoadCarPrefabFromOrlumen(const std::string& objectPath) {
    State().carOperation = LoadTemplate(objectPath, &carPrefab);
}

void ResourcesManager::LoadHeroPrefabFromOrlumen(const std::string& objectPath) {
    State().heroOperation = LoadTemplate(objectPath, &heroPrefab);
}

bool ResourcesManager::CarAndHeroLoaded(bool* failed) {
    const Loaded& s = State();
    const bool done = s.carOperation && s.heroOperation && s.carOperation->isDone() && s.heroOperation->isDone();
    // While a load is still running this writes false, so `failed` means something only once the
    // method returns true.
    if (failed) *failed = done && (!carPrefab || !heroPrefab);
    return done;
}

void ResourcesManager::GetWheelPrefab(const std::string& mainPath, const std::string& wheelKey, WheelPosition position) {
    // No slash is put after "Wheels", so `mainPath` has to bring its own: "/A" and "w1" give
    // "Wheels/A/w1.prefab".
    const std::string key = "Wheels" + mainPath + "/" + wheelKey + kSuffix;
    engine::ContentHandle handle = engine::Content::LoadAssetAsync<engine::GameObject>(key);
    State().inCar.push_back(handle);
    handle->OnCompleted([position](engine::AsyncOperation& op) {
        auto* wheel = static_cast<engine::ContentOperation&>(op).Result<engine::GameObject>();
        // The car is looked up when the load ends, not when it was requested, so the wheel goes to
        // the car present at that moment. With no car or no result, nothing is fitted.
        if (CarView* car = CarView::instance.get(); car && wheel) car->SetWheel(position, wheel);
    });
}

std::vector<engine::GameObject*> ResourcesManager::LoadPrefabsFromResources(const std::string& path) {
    std::vector<engine::GameObject*> found;
    auto folder = TrackFolders().find(path);
    if (folder != TrackFolders().end()) {
        for (auto& [name, entry] : folder->second) {
            // Also true when the template made earlier is gone, in which case the builder runs
            // again.
            if (!entry.made) {
                engine::GameObject* made = entry.builder ? entry.builder() : nullptr;
                entry.made = made;
            }
            if (engine::GameObject* go = entry.made.get()) found.push_back(go);
        }
    }
    // Reached for an unknown folder and also for a known one whose builders gave nothing.
    if (found.empty()) engine::Debug::LogError("Can't find any prefabs in Resources/" + path + " folder");
    return found;
}

engine::GameObject* ResourcesManager::GetTrackBackground(const std::string& trackName) {
    // The first in name order wins, though every template in the folder gets built on the way.
    auto all = LoadPrefabsFromResources("Tracks/" + trackName + "/Background");
    return all.empty() ? nullptr : all.front();
}

engine::GameObject* ResourcesManager::GetTrackFinish(const std::string& trackName) {
    auto all = LoadPrefabsFromResources("Tracks/" + trackName + "/TrackFinish");
    return all.empty() ? nullptr : all.front();
}

void ResourcesManager::ReleaseInGarage() {
    Loaded& state = State();
    for (const engine::ContentHandle& handle : state.inGarage) engine::Content::Release(handle);
    state.inGarage.clear();
}

void ResourcesManager::ReleaseInOutDoor() {
    Loaded& state = State();
    if (state.carOperation) engine::Content::Release(state.carOperation);
    if (state.heroOperation) engine::Content::Release(state.heroOperation);
    // Clearing the handles prevents a second release and makes CarAndHeroLoaded return false until
    // both loads are started again.
    state.carOperation = nullptr;
    state.heroOperation = nullptr;
    for (const engine::ContentHandle& handle : state.inCar) engine::Content::Release(handle);
    state.inCar.clear();
}

} // namespace cars::core

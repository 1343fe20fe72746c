#include "src/cars/core/ResourcesManager.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace cars::core {

namespace {

struct TrackTemplate {
    std::function<engine::GameObject*()> builder;
    engine::Ref<engine::GameObject> made;
};

// folder -> name -> template (names in order).
std::map<std::string, std::map<std::string, TrackTemplate>>& TrackFolders() {
    static std::map<std::string, std::map<std::string, TrackTemplate>> folders;
    return folders;
}

engine::ContentHandle LoadTemplate(const std::string& key, engine::Ref<engine::GameObject>* into) {
    engine::ContentHandle handle = engine::Content::LoadAssetAsync<engine::GameObject>(key);
    if (into) {
        *into = nullptr;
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
    TrackFolders()[folder][name] = TrackTemplate{std::move(builder), {}};
}

void ResourcesManager::Awake() {
    ObjectsInGarage.clear();
    ObjectsInCar.clear();
}

void ResourcesManager::OnEnable() {
    if (GlobalSceneManager* scenes = GlobalSceneManager::instance.get()) {
        releaseToken_ = scenes->onAnySceneLoad.Add(this, [] { ReleaseInGarage(); });
    }
}

void ResourcesManager::OnDisable() {
    if (GlobalSceneManager* scenes = GlobalSceneManager::instance.get(); scenes && releaseToken_)
        scenes->onAnySceneLoad.Remove(releaseToken_);
    releaseToken_ = 0;
}

void ResourcesManager::OnDestroy() { OnDisable(); }

void ResourcesManager::LoadCarPrefabFromOrlumen(const std::string& objectPath) {
    _carOperation = LoadTemplate(objectPath, &carPrefab);
}

void ResourcesManager::LoadHeroPrefabFromOrlumen(const std::string& objectPath) {
    _heroOperation = LoadTemplate(objectPath, &heroPrefab);
}

bool ResourcesManager::CarAndHeroLoaded(bool* failed) {
    const bool done = _carOperation && _heroOperation && _carOperation->isDone() && _heroOperation->isDone();
    if (failed) *failed = done && (!carPrefab || !heroPrefab);
    return done;
}

void ResourcesManager::GetWheelPrefab(const std::string& mainPath, const std::string& wheelKey, WheelPosition position) {
    const std::string key = "Wheels" + mainPath + "/" + wheelKey + kSuffix;
    engine::ContentHandle handle = engine::Content::LoadAssetAsync<engine::GameObject>(key);
    ObjectsInCar.push_back(handle);
    handle->OnCompleted([position](engine::AsyncOperation& op) {
        auto* wheel = static_cast<engine::ContentOperation&>(op).Result<engine::GameObject>();
        if (CarView* car = CarView::instance.get(); car && wheel) car->SetWheel(position, wheel);
    });
}

std::vector<engine::GameObject*> ResourcesManager::LoadPrefabsFromResources(const std::string& path) {
    std::vector<engine::GameObject*> found;
    auto folder = TrackFolders().find(path);
    if (folder != TrackFolders().end()) {
        for (auto& [name, entry] : folder->second) {
            if (!entry.made) {
                engine::GameObject* made = entry.builder ? entry.builder() : nullptr;
                entry.made = made;
            }
            if (engine::GameObject* go = entry.made.get()) found.push_back(go);
        }
    }
    if (found.empty()) engine::Debug::LogError("Can't find any prefabs in Resources/" + path + " folder");
    return found;
}

engine::GameObject* ResourcesManager::GetTrackBackground(const std::string& trackName) {
    auto all = LoadPrefabsFromResources("Tracks/" + trackName + "/Background");
    return all.empty() ? nullptr : all.front();
}

engine::GameObject* ResourcesManager::GetTrackFinish(const std::string& trackName) {
    auto all = LoadPrefabsFromResources("Tracks/" + trackName + "/TrackFinish");
    return all.empty() ? nullptr : all.front();
}

void ResourcesManager::ReleaseInGarage() {
    for (const engine::ContentHandle& handle : ObjectsInGarage) engine::Content::Release(handle);
    ObjectsInGarage.clear();
}

void ResourcesManager::ReleaseInOutDoor() {
    if (_carOperation) engine::Content::Release(_carOperation);
    if (_heroOperation) engine::Content::Release(_heroOperation);
    _carOperation = nullptr;
    _heroOperation = nullptr;
    for (const engine::ContentHandle& handle : ObjectsInCar) engine::Content::Release(handle);
    ObjectsInCar.clear();
}

void ResourcesManager::ResetForTests() {
    carPrefab = nullptr;
    heroPrefab = nullptr;
    _carOperation = nullptr;
    _heroOperation = nullptr;
    ObjectsInGarage.clear();
    ObjectsInCar.clear();
    TrackFolders().clear();
}

} // namespace cars::core

/*
 * Tracks downloads by label and keeps the result as a flag in the user preferences. An entry in
 * the map means a download in progress, and the flag means one finished earlier; the status check
 * reads both. Separately, texture and sprite handles gathered in two static lists are released at
 * each scene load. A small second component downloads a single label and logs its progress.
 */
#include "src/shell/menu/AssetMaster.h"

#include "engine/content/BundleCache.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/Misc.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace {
const char* StatusName(engine::ContentStatus s) {
    switch (s) {
    case engine::ContentStatus::Succeeded: return "Succeeded";
    case engine::ContentStatus::Failed: return "Failed";
    default: return "None";
    }
}
} // namespace

// Starts the download and returns at once; the outcome arrives through the callbacks. Either of
// them may be empty and is tested before the call.
void AssetObject::Download(const engine::AssetLabelReference& assetLabelReference, std::function<void()> action,
                           std::function<void()> failed) {
    operation = engine::Content::DownloadDependenciesAsync(assetLabelReference.labelString, false);
    operation->OnCompleted([action, failed](engine::AsyncOperation& done) {
        auto& op = static_cast<engine::ContentOperation&>(done);
        engine::Debug::Log("AssetObject: download of " + op.debugName() + " ended: " + StatusName(op.status()));
        if (op.status() == engine::ContentStatus::Succeeded) {
            if (Misc::InternetAvailable() && action) action();
        } else if (failed) {
            failed();
        }
    });
}

void AssetMaster::Awake() {
    Instance = this;
    // The lists are static and outlive a single component, so a new one starts with them empty.
    HandleTextures.clear();
    HandleSprites.clear();
}

void AssetMaster::OnEnable() {
    // Without a scene manager there is nothing to subscribe to. OnDisable removes the same object
    // and method pair, so repeated enabling does not stack up calls.
    if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get())
        gsm->onAnySceneLoad.Add(this, &AssetMaster::ReleaseHandleObjects);
}

void AssetMaster::OnDisable() {
    if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get())
        gsm->onAnySceneLoad.Remove(this, &AssetMaster::ReleaseHandleObjects);
}

// A download in progress wins over the stored flag, but only once its progress is above 0. At
// exactly 0 the flag decides, so a first download reads None until some data has arrived.
AssetStatus AssetMaster::CheckAsset(const engine::AssetLabelReference& downloadTarget) const {
    auto it = assetObjects.find(downloadTarget.labelString);
    if (it != assetObjects.end() && it->second->operation && it->second->operation->percentComplete() > 0)
        return AssetStatus::Downloading;
    if (UserPreferences::Instance()->GetStatusOfAttraction(downloadTarget.labelString)) return AssetStatus::Downloaded;
    return AssetStatus::None;
}

void AssetMaster::DownloadAsset(const engine::AssetLabelReference& downloadTarget, std::function<void()> action) {
    const std::string label = downloadTarget.labelString;
    if (assetObjects.count(label)) return;  // one download per label at a time
    auto object = std::make_shared<AssetObject>();
    // Entered before the download starts, so that a completion arriving at once finds the entry to
    // remove.
    assetObjects[label] = object;
    engine::Ref<AssetMaster> self(this);
    // On success the caller's action runs first, then the label leaves the map and the flag is
    // set. Inside the action, IsDownload therefore still gives the earlier value. The flag is set
    // even if this component is gone by then.
    object->Download(
        downloadTarget,
        [self, label, action] {
            if (action) action();
            if (AssetMaster* master = self.get()) master->assetObjects.erase(label);
            UserPreferences::Instance()->SetStatusOfAttraction(label, true);
        },
        // A failed download gives the label back, so that it can be tried again.
        [self, label] {
            AssetMaster* master = self.get();
            if (!master) return;
            auto it = master->assetObjects.find(label);
            if (it == master->assetObjects.end()) return;
            // Released before the erase, because the entry holds the handle.
            engine::Content::Release(it->second->operation);
            master->assetObjects.erase(it);
        });
}

// Reads the stored flag alone; a download in progress does not count.
bool AssetMaster::IsDownload(const engine::AssetLabelReference& assetLable) const {
    return UserPreferences::Instance()->GetStatusOfAttraction(assetLable.labelString);
}

void AssetMaster::ReleaseHandleObjects() {
    // Goes through pointers so that the real lists are emptied, not copies of them.
    for (auto* list : {&HandleTextures, &HandleSprites}) {
        for (const auto& handle : *list) {
            if (!handle) continue;
            engine::Debug::Log("AssetMaster: releasing " + handle->debugName());
            engine::Content::Release(handle);
        }
        // Emptied after the release, so the next scene load does not release the same handles
        // twice.
        list->clear();
    }
}

// Works on the content cache folder, with the label as the prefix of what to delete.
void AssetMaster::DeleteByPath(const engine::AssetLabelReference& label) {
    engine::BundleCache::DeleteByPrefix(engine::Content::cacheRoot(), label.labelString);
}

// The same deletion by prefix, but in the runtime data folder.
void AssetMaster::DeleteByOrlumens(const engine::AssetLabelReference& label) {
    engine::BundleCache::DeleteByPrefix(engine::Content::runtimeDataFolder(), label.labelString);
}

// Looks the label up first and deletes only if it has at least one location. The lookup is
// asynchronous, so the files may still be there when this returns.
void AssetMaster::DeleteAsset(const engine::AssetLabelReference& label) {
    auto locations = engine::Content::LoadResourceLocationsAsync(label.labelString);
    locations->OnCompleted([label](engine::AsyncOperation& op) {
        if (!static_cast<engine::ContentOperation&>(op).locations().empty()) DeleteByPath(label);
    });
}

// Clears the bundles each location depends on, not the location itself. A bundle shared by two
// locations is passed to the clearing call twice.
void AssetMaster::ClearCache(const std::string& key) {
    auto locations = engine::Content::LoadResourceLocationsAsync(key);
    locations->OnCompleted([](engine::AsyncOperation& op) {
        for (const auto& location : static_cast<engine::ContentOperation&>(op).locations())
            for (const auto& bundle : location.dependencies) engine::Content::ClearDependencyCache(bundle);
    });
}

void DownloadAssetsByLabels::StartDownload() {
    _operationHandle = engine::Content::DownloadDependenciesAsync(downloadableLabel.labelString, false);
    // The action fires when the operation ends, whatever its status, and is skipped if this
    // component has been destroyed.
    _operationHandle->OnCompleted(
        engine::IfAlive(this, [](DownloadAssetsByLabels* d, engine::AsyncOperation&) { d->_action.Invoke(); }));
    StartCoroutine(LogProgress());
}

engine::Routine DownloadAssetsByLabels::LogProgress() {
    // A local copy keeps this coroutine on its own download even if a later start replaces the
    // member.
    engine::ContentHandle op = _operationHandle;
    while (op && !op->isDone()) {
        // The wait sits between the check and the log, so the last line logged can already show
        // the finished state.
        co_yield engine::WaitForEndOfFrame{};
        engine::Debug::Log("DownloadAssetsByLabels: " + std::to_string(op->percentComplete()));
    }
}

const engine::MethodTable* DownloadAssetsByLabels::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("StartDownload", &DownloadAssetsByLabels::StartDownload);
    return &table;
}

#pragma once
// The app's one place for downloadable game content: starts and tracks a label's download,
// reports its status to the menu tiles, marks a finished download in the user model, deletes
// a label's cached bundles and releases the content handles scenes leave behind at every
// scene load.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetReference.h"
#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"

enum class AssetStatus : int { None = 0, Downloading = 1, Downloaded = 2 };

// One running download.
class AssetObject {
public:
    engine::ContentHandle operation;
    void Download(const engine::AssetLabelReference& assetLabelReference, std::function<void()> action,
                  std::function<void()> failed);
};

class AssetMaster : public engine::Behaviour {
public:
    static inline engine::Ref<AssetMaster> Instance;
    static inline std::vector<engine::ContentHandle> HandleTextures;
    static inline std::vector<engine::ContentHandle> HandleSprites;

    std::map<std::string, std::shared_ptr<AssetObject>> assetObjects;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    AssetStatus CheckAsset(const engine::AssetLabelReference& downloadTarget) const;
    void DownloadAsset(const engine::AssetLabelReference& downloadTarget, std::function<void()> action);
    bool IsDownload(const engine::AssetLabelReference& assetLable) const;
    void ReleaseHandleObjects();
    void DeleteAsset(const engine::AssetLabelReference& label);
    static void DeleteByPath(const engine::AssetLabelReference& label);
    static void DeleteByOrlumens(const engine::AssetLabelReference& label);
    void ClearCache(const std::string& key);
};

// Downloads one label when a control tells it to.
class DownloadAssetsByLabels : public engine::Behaviour {
public:
    engine::AssetLabelReference downloadableLabel;
    engine::CallbackList<> _action;
    engine::ContentHandle _operationHandle;

    void StartDownload();

    const engine::MethodTable* methodTable() const override;

private:
    engine::Routine LogProgress();
};

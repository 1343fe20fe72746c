#pragma once
// Content by key and label. Scenes and object templates are builder functions registered under
// their keys; other assets are made by registered factories (built in) or decoded from the
// bytes of a downloaded bundle. Each label is either built in or remote; a remote label's
// bundles come from the content server into the bundle cache.
// Registrations, the catalog, cached assets and downloads belong to the current runtime.
//
// Every operation returns a handle whose completion runs in the main-thread queue phase of a
// later frame, never inside the starting call, in start order.
//
//   auto size = engine::Content::GetDownloadSizeAsync("cars");
//   co_yield size;                               // inside a routine
//   if (size->downloadSize() > 0) engine::Content::DownloadDependenciesAsync("cars");

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

class GameObject;

enum class ContentStatus { None, Succeeded, Failed };

struct ResourceLocation {
    std::string primaryKey;
    std::string internalId;
    // Bundle names this location needs (empty for built-in content).
    std::vector<std::string> dependencies;
};

class ContentOperation : public AsyncOperation {
public:
    ContentStatus status() const { return status_; }
    // The loaded asset; null for scenes, downloads and failures.
    Object* result() const { return result_.object(); }
    template <class T>
    T* Result() const {
        return dynamic_cast<T*>(result());
    }
    std::int64_t downloadSize() const { return downloadSize_; }
    const std::vector<ResourceLocation>& locations() const { return locations_; }
    const std::string& debugName() const { return debugName_; }
    float percentComplete() const { return progress(); }
    bool isValid() const { return valid_; }
    const std::string& error() const { return error_; }

private:
    friend class Content;
    friend struct ContentState;
    ContentStatus status_ = ContentStatus::None;
    RefBase result_;
    std::int64_t downloadSize_ = 0;
    std::vector<ResourceLocation> locations_;
    std::string debugName_;
    std::string error_;
    std::string assetKey_;
    bool valid_ = true;
};

using ContentHandle = std::shared_ptr<ContentOperation>;

struct ContentSettings {
    // Base address of the content server: the catalog is "<url>/content/catalog.json", bundles
    // "<url>/content/bundles/<file>". Empty: remote labels cannot be downloaded.
    std::string serverUrl;
    // Empty: BundleCache::DefaultRoot() / DefaultRuntimeDataFolder() of the running app.
    std::filesystem::path cacheRoot;
    std::filesystem::path runtimeDataFolder;
    // Catalog and bundle requests: a server that cannot be reached in `connectSeconds`, or that
    // sends nothing for `stallSeconds`, fails the request so that the caller can offer a retry.
    double connectSeconds = 15;
    double stallSeconds = 20;
};

class Content {
public:
    static void Configure(ContentSettings settings);
    static const ContentSettings& settings();
    static std::filesystem::path cacheRoot();
    static std::filesystem::path runtimeDataFolder();

    // ---- registration (built-in content) ----
    static void RegisterLabel(std::string label, bool remote);
    static bool IsRemoteLabel(std::string_view label);
    // Registers the scene with SceneManager too; `inBuild` puts it in the build list.
    static void RegisterScene(std::string key, std::string label, SceneBuilder builder, bool inBuild = false);
    // The builder makes a template (GameObject::CreateTemplate) on first load.
    static void RegisterTemplate(std::string key, std::string label, std::function<GameObject*()> builder);
    static void RegisterAsset(std::string key, std::string label, std::function<Object*()> factory);
    // Turns the bytes of a bundle entry into an asset of type T (null when they are not one).
    template <class T>
    static void RegisterDecoder(std::function<T*(std::span<const std::uint8_t> bytes, const std::string& key)> decoder) {
        RegisterDecoderInternal(typeid(T), [decoder = std::move(decoder)](std::span<const std::uint8_t> b,
                                                                          const std::string& k) -> Object* {
            return decoder(b, k);
        });
    }
    static std::string LabelOfKey(std::string_view key);

    // ---- operations ----
    static ContentHandle LoadSceneAsync(std::string key, LoadSceneMode mode = LoadSceneMode::Single,
                                        bool activateOnLoad = true, int priority = 100);
    template <class T>
    static ContentHandle LoadAssetAsync(std::string key) {
        return LoadAssetInternal(std::move(key), typeid(T), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
    }
    // Synchronous load of an asset that needs no download (scene builders use it for the
    // content of a label that is already cached). Null when unavailable. Not reference counted.
    template <class T>
    static T* LoadAssetNow(std::string_view key) {
        return dynamic_cast<T*>(LoadAssetNowInternal(key, typeid(T)));
    }
    // Bytes, 0 when cached or built in.
    static ContentHandle GetDownloadSizeAsync(std::string label);
    // Downloads every bundle of the label that is not cached; percent complete follows the bytes.
    static ContentHandle DownloadDependenciesAsync(std::string label, bool autoReleaseHandle = false);
    static ContentHandle LoadResourceLocationsAsync(std::string labelOrKey);
    // Releasing an invalid or released handle does nothing.
    static void Release(const ContentHandle& handle);
    // Clears all cached versions of a bundle; false when there was nothing.
    static bool ClearDependencyCache(std::string_view bundleName);

private:
    static void RegisterDecoderInternal(std::type_index type,
                                        std::function<Object*(std::span<const std::uint8_t>, const std::string&)> decoder);
    static ContentHandle LoadAssetInternal(std::string key, std::type_index type, bool (*isType)(Object*));
    static Object* LoadAssetNowInternal(std::string_view key, std::type_index type);
};

} // namespace engine

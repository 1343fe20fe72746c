#pragma once
// Built-in resources by path without extension ("levels/colors"), and asset bundles loaded from
// files. Both belong to the running runtime, so every runtime starts without any.
//
//   engine::Resources::RegisterText("levels/colors", bytes);   // content registration
//   auto bytes = engine::Resources::LoadText("levels/colors");

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine {

class Resources {
public:
    static void RegisterText(std::string path, std::string bytes);
    // The raw bytes of a packed text resource, or nothing.
    static std::optional<std::string> LoadText(std::string_view path);
    // Done in the next frame; there is nothing to collect here.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static int unloadUnusedRequests();
};

// A bundle file's named entries (the content bundle format).
class AssetBundle final : public Object {
public:
    class Request : public AsyncOperation {
    public:
        AssetBundle* assetBundle() const { return bundle_.get(); }

    private:
        friend class AssetBundle;
        Ref<AssetBundle> bundle_;
    };

    // Reads and decodes the file in the next frame's main-thread queue; the request's bundle is
    // null when the file is missing or damaged (the reason is logged).
    static std::shared_ptr<Request> LoadFromFileAsync(const std::filesystem::path& path);

    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& assetName) const { return entries_.count(assetName) != 0; }
    const std::vector<std::uint8_t>* LoadAssetBytes(const std::string& name) const;
    // Forgets the entries (and with `unloadAllLoadedObjects` what was made of them) and
    // destroys the bundle object.
    void Unload(bool unloadAllLoadedObjects);
    bool unloaded() const { return unloaded_; }

private:
    std::map<std::string, std::vector<std::uint8_t>> entries_;
    bool unloaded_ = false;
};

} // namespace engine

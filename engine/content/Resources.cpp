/*
 * Keeps registered texts in a system of the current runtime and loads bundle files into objects
 * holding named byte entries. The two asynchronous calls post their work to the main-thread queue
 * and return the operation first, so a caller can attach callbacks before it completes.
 */
#include "engine/content/Resources.h"

#include "engine/content/BundleArchive.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

class ResourcesState final : public System {
public:
    // The transparent comparator lets LoadText search with a string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> texts;
    int unloadRequests = 0;
};

// Looks the state up at each call instead of keeping it in a static, so a new runtime starts with
// no texts and a count of zero.
ResourcesState& State() {
    Runtime& runtime = Runtime::Current();
    if (auto* s = runtime.GetSystem<ResourcesState>()) return *s;
    return *runtime.AddSystem(std::make_unique<ResourcesState>());
}

} // namespace

void Resources::RegisterText(std::string path, std::string bytes) { State().texts[std::move(path)] = std::move(bytes); }

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto& texts = State().texts;
    auto it = texts.find(path);
    if (it == texts.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    ++State().unloadRequests;
    auto op = std::make_shared<AsyncOperation>();
    Runtime::Current().mainThreadQueue().Post([op] { op->Complete(); });
    return op;
}

int Resources::unloadUnusedRequests() { return State().unloadRequests; }

std::shared_ptr<AssetBundle::Request> AssetBundle::LoadFromFileAsync(const std::filesystem::path& path) {
    auto request = std::make_shared<Request>();
    // Captures by value: the caller's path may be gone when this runs, and the request must
    // outlive the call.
    Runtime::Current().mainThreadQueue().Post([request, path] {
        try {
            const auto bytes = File::ReadAllBytes(path);
            BundleArchive archive = BundleArchive::Decode(bytes);
            auto* bundle = Object::New<AssetBundle>();
            bundle->name = path.filename().string();
            for (const std::string& n : archive.names()) bundle->entries_[n] = *archive.Find(n);
            request->bundle_ = Ref<AssetBundle>(bundle);
        } catch (const std::exception& e) {
            Debug::LogWarning("asset bundle " + path.string() + " not loaded: " + e.what());
        }
        // Reached after a failure too, so a waiting routine always resumes; a null bundle is the
        // sign of failure.
        request->SetProgress(1);
        request->Complete();
    });
    return request;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& [n, bytes] : entries_) names.push_back(n);
    return names;
}

// The pointer leads into entries_ and dangles once Unload clears them.
const std::vector<std::uint8_t>* AssetBundle::LoadAssetBytes(const std::string& n) const {
    auto it = entries_.find(n);
    return it == entries_.end() ? nullptr : &it->second;
}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
    entries_.clear();
    unloaded_ = true;
    Object::Destroy(this);
}

} // namespace engine

#pragma once
// Paths with forward slashes, reading data files from the first place that has them, and asset
// bundles kept by path.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Resources.h"
#include "engine/core/Event.h"
#include "src/framework/io/Stream.h"

namespace Game::Shapes::Engine::IO {

class PathEx {
public:
    static std::string Path2Fs(std::string_view thePath);
    static std::string Path2Bs(std::string_view thePath);
    static std::string GetPath(std::string_view thePath) { return Path2Fs(thePath); }
    // The platform's join: an absolute second part is the result; otherwise the first part, a
    // separator unless it ends with one, and the second; an empty part yields the other.
    static std::string Combine(std::string_view thePath1, std::string_view thePath2);
    static std::string Combine2Fs(std::string_view thePath1, std::string_view thePath2) { return Combine(thePath1, thePath2); }
    static std::string Combine(std::string_view thePath1, std::string_view thePath2, std::string_view thePath3);
    static bool IsAbsolute(std::string_view thePath);
};

class FileEx {
public:
    static constexpr int sCopyBufferSize = 524288;

    // The data folder, then the shipped files, then the packed text resource named by the
    // path's folder and file name without extension; null when none has it.
    static std::unique_ptr<Stream> OpenRead(std::string_view thePath);
    // Creates or replaces the file (others may read it meanwhile); null on any error.
    static std::unique_ptr<Stream> OpenWrite(std::string_view thePath);

    struct CopyReport {
        std::int64_t bytes = 0;
        std::size_t chunkSize = 0;
        int reads = 0;
    };
    // In chunks of at most sCopyBufferSize; false when the source cannot be opened or the
    // destination cannot be created. Read and write errors pass to the caller.
    static bool Copy(std::string_view theSrcPath, std::string_view theDstPath, CopyReport* theReport = nullptr);
};

class AssetBundleManager {
public:
    // False when that path is loaded or another load is under way.
    bool Load(const std::string& thePath);
    engine::AssetBundle* Get(const std::string& thePath) const;
    bool IsLoad() const { return mRequest != nullptr; }
    float Progress() const { return mRequest ? mRequest->progress() : 1.0f; }
    void Update();
    // Unloads the bundle with its objects, then asks for the unused-asset sweep.
    void Upload(const std::string& thePath);
    void UploadAll();
    engine::Event<AssetBundleManager*>& LoadedEvent() { return mLoadedEvent; }

private:
    std::vector<std::pair<std::string, engine::Ref<engine::AssetBundle>>> mAssetBundles;
    std::shared_ptr<engine::AssetBundle::Request> mRequest;
    std::string mAssetBundlePath;
    engine::Event<AssetBundleManager*> mLoadedEvent;
};

} // namespace Game::Shapes::Engine::IO

/*
 * Opens and copies files, joins paths, and keeps a list of loaded asset bundles. Reading falls
 * back from the two data folders to the built-in resources, while writing uses the given path
 * directly; Copy joins the two through streams. Bundles load one at a time: Load starts a request,
 * and Update must be called until it finishes and the bundle is listed.
 */
#include "src/framework/io/FileEx.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Files.h"

namespace Game::Shapes::Engine::IO {

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }
} // namespace

std::string PathEx::Path2Fs(std::string_view thePath) {
    std::string s(thePath);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string PathEx::Path2Bs(std::string_view thePath) {
    std::string s(thePath);
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

bool PathEx::IsAbsolute(std::string_view p) {
    // A leading slash of either kind counts as absolute, on any platform.
    if (!p.empty() && IsSeparator(p[0])) return true;
    // A drive letter and a colon are enough, so "C:a" counts as well as "C:/a".
    return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

std::string PathEx::Combine(std::string_view a, std::string_view b) {
    std::string joined;
    if (b.empty()) joined = a;
    else if (a.empty() || IsAbsolute(b)) joined = b;
    else {
        joined = a;
        if (!IsSeparator(joined.back())) joined.push_back('/');
        joined.append(b);
    }
    // "data" and "a\b.txt" give "data/a/b.txt"; an absolute b replaces a altogether. The result
    // has forward slashes in each case.
    return Path2Fs(joined);
}

std::string PathEx::Combine(std::string_view a, std::string_view b, std::string_view c) {
    // Joined from the left, so an absolute c discards both a and b.
    return Combine(Combine(a, b), c);
}

std::unique_ptr<Stream> FileEx::OpenRead(std::string_view thePath) {
    namespace fs = std::filesystem;
    // The persistent folder comes first, so a file there hides one of the same name in the
    // streaming folder. An absolute path ignores both folders, because Combine then returns it
    // alone.
    for (const std::string& folder : {engine::Application::persistentDataPath(), engine::Application::streamingAssetsPath()}) {
        const std::string full = PathEx::Combine(folder, thePath);
        std::error_code ec;
        if (fs::is_regular_file(full, ec)) return std::make_unique<FileStream>(full, engine::FileStream::Mode::Read);
    }
    const std::string fs_path = PathEx::Path2Fs(thePath);
    const fs::path p(fs_path);
    // Resources are looked up without their extension: "ui/a.json" splits into folder "ui" and
    // stem "a".
    const std::string folder = p.parent_path().generic_string();
    const std::string resource = PathEx::Combine2Fs(folder, p.stem().generic_string());
    if (auto bytes = engine::Resources::LoadText(resource)) return std::make_unique<MemoryStream>(std::move(*bytes), false);
    return nullptr;
}

std::unique_ptr<Stream> FileEx::OpenWrite(std::string_view thePath) {
    // A stream that cannot be opened throws from its constructor; callers get null instead.
    try {
        return std::make_unique<FileStream>(PathEx::Path2Fs(thePath), engine::FileStream::Mode::Write);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool FileEx::Copy(std::string_view theSrcPath, std::string_view theDstPath, CopyReport* theReport) {
    std::unique_ptr<Stream> source = OpenRead(theSrcPath);
    if (!source) return false;
    std::unique_ptr<Stream> destination = OpenWrite(theDstPath);
    if (!destination) return false; // the source closes with its stream
    const std::int64_t length = source->Length();
    // Small sources get a buffer of just their own length. An empty source gives a chunk of 0,
    // skips the loop and still leaves an opened, empty destination and a true result.
    const std::size_t chunk = static_cast<std::size_t>(std::min<std::int64_t>(length, sCopyBufferSize));
    std::vector<char> buffer(chunk);
    std::int64_t copied = 0;
    int reads = 0;
    while (copied < length) {
        const std::size_t n = source->Read(buffer.data(), buffer.size());
        ++reads;
        // A read that brings nothing ends the loop, which could otherwise spin when the source
        // yields less than its stated length. That read is still counted in the report.
        if (n == 0) break;
        destination->Write(buffer.data(), n);
        copied += static_cast<std::int64_t>(n);
    }
    destination->Flush();
    destination->Close();
    source->Close();
    if (theReport) *theReport = {copied, chunk, reads};
    return true;
}

// ---- AssetBundleManager ----

bool AssetBundleManager::Load(const std::string& thePath) {
    if (mRequest || Get(thePath)) return false;
    mAssetBundlePath = thePath;
    mRequest = engine::AssetBundle::LoadFromFileAsync(thePath);
    return true;
}

engine::AssetBundle* AssetBundleManager::Get(const std::string& thePath) const {
    for (const auto& [path, bundle] : mAssetBundles)
        if (path == thePath) return bundle.get();
    return nullptr;
}

void AssetBundleManager::Update() {
    if (!mRequest || !mRequest->isDone()) return;
    // A null bundle adds no entry, yet the loaded event below is raised either way, so handlers
    // can use Get to learn the outcome.
    if (engine::AssetBundle* bundle = mRequest->assetBundle()) mAssetBundles.emplace_back(mAssetBundlePath, bundle);
    mLoadedEvent.Raise(this);
    // The request is dropped after the event, so a Load called from a handler still finds it set
    // and returns false.
    mRequest.reset();
    mAssetBundlePath.clear();
}

void AssetBundleManager::Upload(const std::string& thePath) {
    auto it = std::find_if(mAssetBundles.begin(), mAssetBundles.end(), [&](const auto& e) { return e.first == thePath; });
    // An unknown path changes nothing and skips the clean-up of unused assets.
    if (it == mAssetBundles.end()) return;
    engine::AssetBundle* bundle = it->second.get();
    mAssetBundles.erase(it);
    if (bundle) bundle->Unload(true);
    engine::Resources::UnloadUnusedAssets();
}

void AssetBundleManager::UploadAll() {
    // The bundles are unloaded while still listed, then the list is emptied; unlike Upload, no
    // UnloadUnusedAssets call follows.
    for (auto& [path, bundle] : mAssetBundles)
        if (bundle) bundle->Unload(true);
    mAssetBundles.clear();
}

} // namespace Game::Shapes::Engine::IO

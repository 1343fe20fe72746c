/*
 * Keeps downloaded bundles on disk under a root folder and judges from the files there whether a
 * bundle is usable. Install turns a finished download into a bundle folder, IsCached and Open read
 * that folder back, and Clear and DeleteByPrefix remove such folders. Bundle names become folder
 * paths through FolderOf, which answers an unfit name with an empty path that its callers test
 * before touching the disk.
 */
#include "engine/content/BundleCache.h"

#include <system_error>

#include "engine/content/Sha256.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"

namespace fs = std::filesystem;

namespace engine {

BundleCache::BundleCache(fs::path root) : root_(std::move(root)) {}

fs::path BundleCache::DefaultRoot() {
    return fs::path(Application::persistentDataPath()) / "files" / "ContentCache" / "Shared";
}

fs::path BundleCache::DefaultRuntimeDataFolder() {
    return fs::path(Application::persistentDataPath()) / "files" / "ContentRuntime";
}

fs::path BundleCache::downloadsFolder() const { return root_.parent_path() / "Downloads"; }

fs::path BundleCache::FolderOf(std::string_view bundleName) const {
    if (!RemoteCatalog::IsSafeName(bundleName)) return {};
    auto joined = SafeJoin(root_, bundleName);
    return joined ? *joined : fs::path();
}

bool BundleCache::IsCached(const BundleInfo& bundle) const {
    fs::path folder = FolderOf(bundle.name);
    if (folder.empty()) return false;
    std::error_code ec;
    if (!fs::is_regular_file(folder / "bundle.dat", ec)) return false;
    // Size and stored hash text are compared, but the bundle is not hashed again. That keeps the
    // check cheap and leaves damage of equal size to show up in Open or in decoding.
    if (static_cast<std::int64_t>(fs::file_size(folder / "bundle.dat", ec)) != bundle.size || ec) return false;
    try {
        return File::ReadAllText(folder / "sha256") == bundle.sha256;
    } catch (const IoError&) {
        return false;
    }
}

fs::path BundleCache::DownloadPath(const BundleInfo& bundle) const {
    if (!RemoteCatalog::IsSafeName(bundle.name)) return {};
    return downloadsFolder() / (bundle.name + ".download");
}

Status BundleCache::Install(const BundleInfo& bundle, const fs::path& downloaded) {
    std::error_code ec;
    fs::path folder = FolderOf(bundle.name);
    auto reject = [&](std::string reason) {
        fs::remove(downloaded, ec);
        return Status::Error(std::move(reason));
    };
    if (folder.empty()) return reject("unsafe bundle name \"" + bundle.name + "\"");
    auto size = fs::file_size(downloaded, ec);
    if (ec) return reject("downloaded bundle \"" + bundle.name + "\" is missing");
    // The size is compared before hashing, so a file of the wrong length is turned away without
    // being read.
    if (static_cast<std::int64_t>(size) != bundle.size)
        return reject("bundle \"" + bundle.name + "\" has " + std::to_string(size) + " bytes, the catalog says " +
                      std::to_string(bundle.size));
    std::string hash;
    try {
        hash = Sha256HexOfFile(downloaded);
    } catch (const IoError& e) {
        return reject(e.what());
    }
    if (hash != bundle.sha256) return reject("bundle \"" + bundle.name + "\" does not match its catalog hash");

    try {
        Directory::Create(root_);
        // Staging lies inside the root, so the last rename stays within one folder; a bundle named
        // ui_1 is built in .staging-ui_1.
        fs::path staging = root_ / (".staging-" + bundle.name);
        fs::remove_all(staging, ec);
        Directory::Create(staging);
        fs::rename(downloaded, staging / "bundle.dat");
        // The hash file is written before the folder gets its final name, so a folder that appears
        // under that name has both files.
        File::WriteAtomic(staging / "sha256", bundle.sha256);
        // A folder cannot be renamed onto a non-empty one, so the old copy goes first. A stop
        // between the two steps leaves the bundle uncached, and it is downloaded again.
        fs::remove_all(folder, ec);
        fs::rename(staging, folder);
    } catch (const std::exception& e) {
        return reject(std::string("cannot install bundle \"") + bundle.name + "\": " + e.what());
    }
    return Status::Ok();
}

BundleArchive BundleCache::Open(const BundleInfo& bundle) const {
    fs::path folder = FolderOf(bundle.name);
    if (folder.empty()) throw BundleFormatError("unsafe bundle name \"" + bundle.name + "\"");
    auto bytes = File::ReadAllBytes(folder / "bundle.dat");
    return BundleArchive::Decode(bytes);
}

bool BundleCache::Clear(std::string_view bundleName) {
    fs::path folder = FolderOf(bundleName);
    std::error_code ec;
    if (folder.empty() || fs::is_symlink(folder, ec) || !fs::is_directory(folder, ec)) return false;
    Debug::Log("content: clearing cached bundle " + folder.string());
    return fs::remove_all(folder, ec) > 0;
}

int BundleCache::DeleteByPrefix(const fs::path& root, std::string_view label) {
    // Every name begins with the empty string, so an empty label would match all folders.
    bool refused = label.empty() || label.find("..") != std::string_view::npos;
    for (char c : label)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) refused = true;
    if (refused) {
        Debug::LogWarning("content: refusing to delete cache folders for label \"" + std::string(label) + "\"");
        return 0;
    }
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return 0;
    int deleted = 0;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        Debug::Log("content: cache folder " + entry.path().string());
        if (entry.is_symlink(ec) || !entry.is_directory(ec)) continue;
        std::string name = entry.path().filename().string();
        if (name.rfind(label, 0) != 0) continue;
        // Removal has its own error code: the loop stops on ec, and one folder that cannot be
        // deleted must not end it.
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
        if (removeError) {
            Debug::LogWarning("content: cannot delete " + entry.path().string() + ": " + removeError.message());
            continue;
        }
        Debug::Log("content: deleted " + entry.path().string());
        ++deleted;
    }
    return deleted;
}

} // namespace engine

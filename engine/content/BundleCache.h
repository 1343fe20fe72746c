#pragma once
// The bundle cache on disk: one folder per bundle, named after the bundle (label + "_" +
// content hash), holding "bundle.dat" and the "sha256" it was checked against.
//
// A download lands in a separate downloads folder and is moved into place only once its size
// and hash match the catalog, through a staging folder renamed in one step, so an interrupted
// download is never taken as cached.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/BundleArchive.h"
#include "engine/content/RemoteCatalog.h"
#include "engine/core/Status.h"

namespace engine {

class BundleCache {
public:
    explicit BundleCache(std::filesystem::path root);

    // <data>/files/ContentCache/Shared and <data>/files/ContentRuntime.
    static std::filesystem::path DefaultRoot();
    static std::filesystem::path DefaultRuntimeDataFolder();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path downloadsFolder() const;

    bool IsCached(const BundleInfo& bundle) const;
    // Where a download of `bundle` is written before it is checked.
    std::filesystem::path DownloadPath(const BundleInfo& bundle) const;
    // Checks the downloaded file against the catalog and moves it into the cache. On a
    // mismatch the file is removed and the failure says why.
    Status Install(const BundleInfo& bundle, const std::filesystem::path& downloaded);
    // Throws BundleFormatError or IoError.
    BundleArchive Open(const BundleInfo& bundle) const;
    // Removes the folder of exactly this bundle name; false when there was none.
    bool Clear(std::string_view bundleName);

    // Deletes the direct sub-folders of `root` whose names begin with `label`. Refuses an empty
    // label or one holding a separator, "..", NUL or control characters; never follows a
    // symbolic link; logs each deletion. Returns how many folders were deleted.
    static int DeleteByPrefix(const std::filesystem::path& root, std::string_view label);

private:
    std::filesystem::path FolderOf(std::string_view bundleName) const;
    std::filesystem::path root_;
};

} // namespace engine

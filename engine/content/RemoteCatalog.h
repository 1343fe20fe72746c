#pragma once
// The content server's catalog: which bundles make up each remote label, with the size and
// SHA-256 that a download is checked against and the asset keys each bundle holds.
//
//   {"bundles": [{"name": "cars_1a2b", "label": "cars", "file": "cars_1a2b.bundle",
//                 "size": 1234, "sha256": "<64 hex>", "keys": ["cars/preview"]}]}
//
// Names come from the network, so they are checked before anything becomes a path or a URL:
// a bundle name is the label, "_" and letters, digits, "-" or "."; a file name uses the same
// characters; neither may start with a dot.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BundleInfo {
    std::string name;
    std::string label;
    std::string file;
    std::int64_t size = 0;
    std::string sha256;
    std::vector<std::string> keys;
};

class RemoteCatalog {
public:
    // Throws std::runtime_error with the reason when the text is not a valid catalog.
    static RemoteCatalog Parse(std::string_view json);

    const std::vector<BundleInfo>& bundles() const { return bundles_; }
    std::vector<const BundleInfo*> BundlesOfLabel(std::string_view label) const;
    const BundleInfo* BundleOfKey(std::string_view key) const;
    bool HasLabel(std::string_view label) const;

    // The largest bundle a catalog may list. A bundle is read into memory whole when a game opens
    // it (our largest are a few megabytes), so a size beyond 1 GiB can only be a damaged or hostile
    // catalog; the bound also keeps the sum of a label's bundles far from overflowing.
    static constexpr std::int64_t kMaxBundleBytes = std::int64_t{1} << 30;

    // Letters, digits, '_', '-', '.'; not empty, no leading dot, at most 128 characters.
    static bool IsSafeName(std::string_view name);

private:
    std::vector<BundleInfo> bundles_;
};

} // namespace engine

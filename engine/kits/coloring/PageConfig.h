#pragma once
// A coloring page as content describes it, and the kit's page-wide services: the page the
// child picked, the analytics hook, and where each page's painting and preview are kept.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <cstdint>
#include <vector>
#include <string>
#include <string_view>

#include "engine/content/AssetReference.h"
#include "engine/render/PixelBuffer.h"

namespace engine::coloring {

struct PageConfig {
    std::string name;
    // Names the page's files in the data folder: letters, digits, "_" and "-" only.
    std::string uniqueId;
    // An outline page carries an icon for the page-selection screen.
    bool isOutline = true;
    AssetReference icon;
    // The outline picture: pixels given directly, or a sprite loaded by content key.
    std::shared_ptr<const PixelBuffer> outline;
    std::string outlineKey;
};

using PagePtr = std::shared_ptr<const PageConfig>;

class ColoringKit {
public:
    // The page handed over by the page-selection screen to the painting scene.
    static void SetSelectedPage(PagePtr page);
    static const PagePtr& selectedPage();
    static void ClearSelectedPage();

    // Usage reports of the coloring screens; this build keeps none.
    static void Report(std::string_view name, const std::map<std::string, std::string>& parameters = {});

    // Preview size of the page-selection icons.
    static constexpr int kIconWidth = 440;
    static constexpr int kIconHeight = 330;

    // <data>/icons/<unique id>.jpg and <data>/coloring/<unique id>.png; none for an id that is
    // not a plain file name.
    static std::optional<std::filesystem::path> IconPath(std::string_view uniqueId);
    static std::optional<std::filesystem::path> PaintingPath(std::string_view uniqueId);
    static bool IsValidId(std::string_view uniqueId);

    // The outline of a page (given pixels, else its sprite's); empty when there is none.
    static PixelBuffer LoadOutline(const PageConfig& page);

    // Atomic writes: readers see the old file or the new one. False (logged) on failure.
    static bool SavePainting(std::string_view uniqueId, const PixelBuffer& paint);
    static bool SavePreview(std::string_view uniqueId, const PixelBuffer& picture);
    // A missing, damaged or wrongly sized painting gives false and leaves `out` untouched.
    static bool LoadPainting(std::string_view uniqueId, int width, int height, PixelBuffer& out);
    // Decodes a page's preview file; false when it is missing or does not decode.
    static bool LoadPreview(std::string_view uniqueId, PixelBuffer& out);
};

// JPEG through libturbojpeg (alpha dropped; quality 1..100), and its bounded decoder.
std::vector<std::uint8_t> TurboJpegEncode(const PixelBuffer& image, int quality = 85);
bool TurboJpegDecode(std::span<const std::uint8_t> bytes, PixelBuffer& out, std::string* error = nullptr);

// Area-averaged downscale (or nearest upscale) to the given size.
PixelBuffer Resample(const PixelBuffer& image, int width, int height);

} // namespace engine::coloring

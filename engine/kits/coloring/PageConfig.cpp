/*
 * Holds the selected page and moves page pictures between memory and the data folder. Paintings
 * are stored as PNG at full page size, previews as small JPEGs, and both get their paths from a
 * checked page id. Saving encodes and then writes atomically; loading reads, decodes and checks
 * before it hands anything over. File errors are logged and come back as false or an empty result.
 * Pixel buffers are handled with their bottom row first, so the JPEG functions flip rows in both
 * directions.
 */
#include "engine/kits/coloring/PageConfig.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"

namespace engine::coloring {

namespace {

// A static inside the function is built at first use, so the slot works even if another file's
// static initialiser asks for it.
PagePtr& SelectedSlot() {
    static PagePtr slot;
    return slot;
}

std::optional<std::filesystem::path> FileFor(const char* folder, std::string_view uniqueId, const char* extension) {
    // The id is checked before it becomes part of a path: "cat_01" with "icons" and ".jpg" gives
    // icons/cat_01.jpg under the data folder, while "../x" gives no path.
    if (!ColoringKit::IsValidId(uniqueId)) return std::nullopt;
    return SafeJoin(std::filesystem::path(Application::persistentDataPath()) / folder,
                    std::string(uniqueId) + extension);
}

bool WriteFile(const std::optional<std::filesystem::path>& path, const std::vector<std::uint8_t>& bytes,
               std::string_view what) {
    if (!path) {
        Debug::LogError("coloring: no file name for " + std::string(what));
        return false;
    }
    // The encoder's empty result means failure; stopping here keeps an earlier good file from
    // being replaced by an empty one.
    if (bytes.empty()) {
        Debug::LogError("coloring: could not encode " + path->string());
        return false;
    }
    try {
        // The folder may not exist before the first save.
        Directory::Create(path->parent_path());
        File::WriteAtomic(*path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("coloring: ") + e.what());
        return false;
    }
}

// A missing file and a failed read both give an empty result, which the loaders treat as nothing
// saved. Only the failed read is logged, since a page not painted yet is normal.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    try {
        if (!File::Exists(path)) return {};
        return File::ReadAllBytes(path);
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("coloring: ") + e.what());
        return {};
    }
}

} // namespace

void ColoringKit::SetSelectedPage(PagePtr page) { SelectedSlot() = std::move(page); }
const PagePtr& ColoringKit::selectedPage() { return SelectedSlot(); }
void ColoringKit::ClearSelectedPage() { SelectedSlot().reset(); }

void ColoringKit::Report(std::string_view, const std::map<std::string, std::string>&) {}

// The ranges are spelled out because isalnum depends on the locale. Dots and slashes are refused,
// as are an empty id and one longer than 128 characters.
bool ColoringKit::IsValidId(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::optional<std::filesystem::path> ColoringKit::IconPath(std::string_view uniqueId) {
    return FileFor("icons", uniqueId, ".jpg");
}

std::optional<std::filesystem::path> ColoringKit::PaintingPath(std::string_view uniqueId) {
    return FileFor("coloring", uniqueId, ".png");
}

PixelBuffer ColoringKit::LoadOutline(const PageConfig& page) {
    // A picture held by the page itself wins over the asset key. The caller gets its own copy and
    // may move it.
    if (page.outline) return *page.outline;
    if (page.outlineKey.empty()) return {};
    auto* sprite = Content::LoadAssetNow<Sprite>(page.outlineKey);
    if (!sprite || !sprite->texture()) {
        Debug::LogError("coloring: no outline picture \"" + page.outlineKey + "\"");
        return {};
    }
    // The sprite may cover just a part of its texture, so only its rectangle is copied out.
    const PixelBuffer& all = sprite->texture()->pixelBuffer();
    const Rect r = sprite->rect();
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    // Clips the rectangle to the texture: at x0 900 with width 200 in a texture 1000 wide,
    // min(200, 100) leaves 100 columns.
    const int w = std::min(static_cast<int>(r.width), all.width - x0), h = std::min(static_cast<int>(r.height), all.height - y0);
    if (w <= 0 || h <= 0) return {};
    PixelBuffer out(w, h);
    for (int y = 0; y < h; ++y) std::memcpy(out.row(y), all.row(y0 + y) + x0, static_cast<std::size_t>(w) * sizeof(Color32));
    return out;
}

bool ColoringKit::SavePainting(std::string_view uniqueId, const PixelBuffer& paint) {
    return WriteFile(PaintingPath(uniqueId), EncodePng(paint), "a painting");
}

bool ColoringKit::SavePreview(std::string_view uniqueId, const PixelBuffer& picture) {
    // Shrunk before encoding, so each preview has the same size whatever the page measures.
    return WriteFile(IconPath(uniqueId), TurboJpegEncode(Resample(picture, kIconWidth, kIconHeight)), "a preview");
}

// The output buffer is written only on success; after false the caller still has what it passed
// in.
bool ColoringKit::LoadPainting(std::string_view uniqueId, int width, int height, PixelBuffer& out) {
    const auto path = PaintingPath(uniqueId);
    if (!path) return false;
    const std::vector<std::uint8_t> bytes = ReadFile(*path);
    if (bytes.empty()) return false;
    PixelBuffer decoded;
    std::string error;
    // The content decides, not the file name: data in another image format is refused before
    // decoding.
    if (DetectImageFormat(bytes) != ImageFormat::Png || !DecodeImage(bytes, decoded, &error)) {
        Debug::LogWarning("coloring: damaged painting " + path->string() + " (" + error + "); the page starts blank");
        return false;
    }
    // Paint lies pixel for pixel under the outline, so the size must match exactly; nothing is
    // scaled to fit.
    if (decoded.width != width || decoded.height != height) {
        Debug::LogWarning("coloring: painting " + path->string() + " does not fit the page; the page starts blank");
        return false;
    }
    out = std::move(decoded);
    return true;
}

bool ColoringKit::LoadPreview(std::string_view uniqueId, PixelBuffer& out) {
    const auto path = IconPath(uniqueId);
    if (!path) return false;
    const std::vector<std::uint8_t> bytes = ReadFile(*path);
    if (bytes.empty()) return false;
    std::string error;
    if (!TurboJpegDecode(bytes, out, &error)) {
        Debug::LogWarning("coloring: damaged preview " + path->string() + " (" + error + ")");
        return false;
    }
    return true;
}

// Alpha is dropped, so the picture should already be composited over its paper. Failure gives an
// empty vector.
std::vector<std::uint8_t> TurboJpegEncode(const PixelBuffer& image, int quality) {
    if (image.empty()) return {};
    // Three bytes per pixel; the cast comes first so that the product is computed in size_t and
    // not in int.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
    // JPEG rows run top to bottom.
    for (int y = 0; y < image.height; ++y) {
        // In a picture 50 rows high, output row 0 reads buffer row 49.
        const Color32* src = image.row(image.height - 1 - y);
        std::uint8_t* dst = rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
        for (int x = 0; x < image.width; ++x) {
            dst[x * 3 + 0] = src[x].r;
            dst[x * 3 + 1] = src[x].g;
            dst[x * 3 + 2] = src[x].b;
        }
    }
    tjhandle handle = tjInitCompress();
    if (!handle) return {};
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> result;
    // A pitch of 0 means rows without padding, as rgb is laid out. The null jpeg pointer lets the
    // library allocate the output, which must then be released with tjFree. Quality is held in
    // range: 0 becomes 1 and 150 becomes 100.
    if (tjCompress2(handle, rgb.data(), image.width, 0, image.height, TJPF_RGB, &jpeg, &size, TJSAMP_420,
                    std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT) == 0)
        result.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return result;
}

bool TurboJpegDecode(std::span<const std::uint8_t> bytes, PixelBuffer& out, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    if (bytes.empty() || bytes.size() > 32u * 1024u * 1024u) return fail("no JPEG data or too large");
    tjhandle handle = tjInitDecompress();
    if (!handle) return fail("no JPEG decoder");
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    auto* data = const_cast<unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    // The header is read first so that the size is limited before memory is reserved: 8192 by 8192
    // pixels at 4 bytes make 256 MiB at most.
    if (tjDecompressHeader3(handle, data, size, &w, &h, &subsampling, &colourspace) != 0 || w <= 0 || h <= 0 ||
        w > 8192 || h > 8192) {
        tjDestroy(handle);
        return fail("JPEG header unreadable or too large");
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    const int result = tjDecompress2(handle, data, size, rgba.data(), w, 0, h, TJPF_RGBA, TJFLAG_ACCURATEDCT);
    // Warnings (a truncated file) count as damage too: a half-decoded preview is not shown.
    std::string message = result != 0 ? tjGetErrorStr2(handle) : "";
    // The error text was copied into a string first, because the handle it came from ends here.
    tjDestroy(handle);
    if (result != 0) return fail("JPEG data: " + message);
    // Decoded into a separate buffer and moved out at the end, so a failure leaves the caller's
    // picture untouched. Rows are flipped back to bottom first.
    PixelBuffer decoded(w, h);
    for (int y = 0; y < h; ++y)
        std::memcpy(decoded.row(h - 1 - y), rgba.data() + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
    out = std::move(decoded);
    return true;
}

// Each output pixel is the average of the block of source pixels it covers. An empty source gives
// a buffer of the requested size with no picture in it.
PixelBuffer Resample(const PixelBuffer& image, int width, int height) {
    PixelBuffer out(width, height);
    if (image.empty() || out.empty()) return out;
    for (int y = 0; y < height; ++y) {
        const int sy0 = y * image.height / height;
        const int sy1 = std::max(sy0 + 1, (y + 1) * image.height / height);
        for (int x = 0; x < width; ++x) {
            // Integer bounds make neighbouring blocks meet without gaps when shrinking: from 10
            // columns to 4, the blocks are 0-1, 2-4, 5-6 and 7-9.
            const int sx0 = x * image.width / width;
            // At least one column is taken. Enlarging 2 columns to 4, output 0 would otherwise
            // cover 0 to 0; with the max it reads column 0.
            const int sx1 = std::max(sx0 + 1, (x + 1) * image.width / width);
            unsigned r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const Color32 c = image.at(sx, sy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                    ++n;
                }
            // n is at least 1 because no block is empty, so the division is defined. Averages
            // round down: 10 and 13 give 23 / 2 = 11.
            out.at(x, y) = {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                            static_cast<std::uint8_t>(b / n), static_cast<std::uint8_t>(a / n)};
        }
    }
    return out;
}

} // namespace engine::coloring

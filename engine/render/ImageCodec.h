#pragma once
// PNG and JPEG decoding and encoding for textures and screenshots. Decoding is bounded: oversized
// inputs and images are refused before any pixel memory is allocated.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace engine {

struct ImageDecodeLimits {
    std::size_t maxBytes = 64u * 1024u * 1024u;
    int maxDimension = 8192;
    std::int64_t maxPixels = 8192ll * 8192ll;
};

enum class ImageFormat { Unknown, Png, Jpeg };

ImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes);

// Decodes PNG or JPEG bytes into `out` (lowest row first). On failure returns false, leaves `out`
// untouched and, when given, writes the reason into `error`.
bool DecodeImage(std::span<const std::uint8_t> bytes, PixelBuffer& out, std::string* error = nullptr,
                 const ImageDecodeLimits& limits = {});

std::vector<std::uint8_t> EncodePng(const PixelBuffer& image);
// Quality 1..100; alpha is dropped.
std::vector<std::uint8_t> EncodeJpeg(const PixelBuffer& image, int quality = 75);

bool WritePngFile(const PixelBuffer& image, const std::string& path, std::string* error = nullptr);

} // namespace engine

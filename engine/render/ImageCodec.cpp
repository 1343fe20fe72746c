/*
 * Decodes PNG and JPEG bytes into RGBA pixel buffers and encodes them back, using libpng for PNG
 * and SDL_image for JPEG. DecodeImage checks the byte count, picks the decoder by the leading
 * bytes, and each decoder checks the dimensions before allocating pixels. Buffers hold the lowest
 * row first while both formats store the top row first, so each path flips rows. Decoders replace
 * the output only on success and report failure through an optional error string; encoders signal
 * it with an empty vector.
 */
#include "engine/render/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstring>
#include <fstream>

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Takes 64-bit sizes so that the product can't wrap: a 65535x65535 JPEG has about 4.29 billion
// pixels, too many for a 32-bit int.
bool WithinLimits(std::int64_t w, std::int64_t h, const ImageDecodeLimits& limits, std::string* error) {
    if (w <= 0 || h <= 0) {
        SetError(error, "image has no pixels");
        return false;
    }
    if (w > limits.maxDimension || h > limits.maxDimension || w * h > limits.maxPixels) {
        SetError(error, "image of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds the size limit");
        return false;
    }
    return true;
}

bool DecodePng(std::span<const std::uint8_t> bytes, PixelBuffer& out, std::string* error,
               const ImageDecodeLimits& limits) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Reads just the header, so the dimensions are known before the pixel buffer exists.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        SetError(error, std::string("PNG header: ") + image.message);
        return false;
    }
    if (!WithinLimits(image.width, image.height, limits, error)) {
        // The begin call allocated decoder state that finish_read would have released; giving up
        // in between must free it here.
        png_image_free(&image);
        return false;
    }
    // Makes libpng convert whatever the file holds, such as palette or grey, to four 8-bit
    // channels, which the stride of width * 4 relies on.
    image.format = PNG_FORMAT_RGBA;
    PixelBuffer decoded(static_cast<int>(image.width), static_cast<int>(image.height));
    // A negative stride writes the top row last, which gives our lowest-row-first order.
    const png_int_32 stride = -static_cast<png_int_32>(image.width * 4);
    if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), stride, nullptr)) {
        SetError(error, std::string("PNG data: ") + image.message);
        png_image_free(&image);
        return false;
    }
    out = std::move(decoded);
    return true;
}

// Reads the frame size from the first start-of-frame marker so that the size check happens before
// the decoder allocates anything.
bool ReadJpegSize(std::span<const std::uint8_t> b, int& w, int& h) {
    // Starts behind the two-byte start-of-image marker, which DetectImageFormat has already
    // matched.
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) return false;
        const std::uint8_t marker = b[i + 1];
        // Extra 0xFF bytes may pad a marker, so move on one byte and look again.
        if (marker == 0xFF) { ++i; continue; }
        // These markers stand alone without a length field; reading one would misinterpret the
        // bytes that follow.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { i += 2; continue; }
        // The big-endian length counts its own two bytes but not the marker. A segment at offset 2
        // with length 16 therefore puts the next marker at 2 + 2 + 16 = 20. Values under 2 are
        // malformed.
        const std::size_t length = (std::size_t(b[i + 2]) << 8) | b[i + 3];
        if (length < 2) return false;
        // C4, C8 and CC lie inside the start-of-frame range but don't begin a frame.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (i + 9 > b.size()) return false;
            // Height and width follow the marker, the length and one precision byte, height first:
            // bytes 0x02 0xD0 give 720.
            h = (b[i + 5] << 8) | b[i + 6];
            w = (b[i + 7] << 8) | b[i + 8];
            return true;
        }
        // Image end or scan data reached before any frame header means the size can't be found.
        if (marker == 0xD9 || marker == 0xDA) return false;
        i += 2 + length;
    }
    return false;
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, PixelBuffer& out, std::string* error,
                const ImageDecodeLimits& limits) {
    int w = 0, h = 0;
    if (!ReadJpegSize(bytes, w, h)) {
        SetError(error, "JPEG has no readable frame header");
        return false;
    }
    if (!WithinLimits(w, h, limits, error)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        SetError(error, SDL_GetError());
        return false;
    }
    SDL_Surface* surface = IMG_LoadJPG_RW(rw);
    // The loader leaves the stream open, and the surface has its own pixels, so the stream can be
    // closed before the result is checked.
    SDL_RWclose(rw);
    if (!surface) {
        SetError(error, std::string("JPEG data: ") + IMG_GetError());
        return false;
    }
    // RGBA32 means r, g, b, a in byte order on any platform, so rows can be copied straight into
    // the buffer.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        SetError(error, SDL_GetError());
        return false;
    }
    PixelBuffer decoded(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Copies row by row because pitch may exceed width * 4. In an image of height 3, source
        // row 0 lands in row 2.
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        std::memcpy(decoded.row(rgba->h - 1 - y), src, static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    out = std::move(decoded);
    return true;
}

// An SDL stream that appends everything written to a byte vector.
SDL_RWops* VectorWriter(std::vector<std::uint8_t>& sink) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    // Keeps only a pointer to the vector, which must outlive the stream.
    rw->hidden.unknown.data1 = &sink;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1)->size());
    };
    // Ignores the requested offset and reports the end, as the stream can only append.
    rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
        const auto* p = static_cast<const std::uint8_t*>(ptr);
        v->insert(v->end(), p, p + size * num);
        // SDL expects the number of objects written, not the number of bytes.
        return num;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        // Frees the stream alone; the vector belongs to the caller.
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

} // namespace

ImageFormat DetectImageFormat(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return ImageFormat::Png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool DecodeImage(std::span<const std::uint8_t> bytes, PixelBuffer& out, std::string* error,
                 const ImageDecodeLimits& limits) {
    // Comes first so that oversized input is refused before any parsing.
    if (bytes.size() > limits.maxBytes) {
        SetError(error, "image file of " + std::to_string(bytes.size()) + " bytes exceeds the size limit");
        return false;
    }
    switch (DetectImageFormat(bytes)) {
    case ImageFormat::Png: return DecodePng(bytes, out, error, limits);
    case ImageFormat::Jpeg: return DecodeJpeg(bytes, out, error, limits);
    case ImageFormat::Unknown: break;
    }
    SetError(error, "not a PNG or JPEG image");
    return false;
}

std::vector<std::uint8_t> EncodePng(const PixelBuffer& image) {
    std::vector<std::uint8_t> result;
    if (image.empty()) return result;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // As in decoding, the negative stride makes the last row in memory the top row of the file.
    const png_int_32 stride = -static_cast<png_int_32>(image.width * 4);
    png_alloc_size_t size = 0;
    // A null destination only reports the size needed; the second call then encodes into memory of
    // that size.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), stride, nullptr)) return result;
    result.resize(size);
    if (!png_image_write_to_memory(&png, result.data(), &size, 0, image.pixels.data(), stride, nullptr)) {
        result.clear();
        return result;
    }
    // Trims to the byte count the second call reported.
    result.resize(size);
    return result;
}

std::vector<std::uint8_t> EncodeJpeg(const PixelBuffer& image, int quality) {
    std::vector<std::uint8_t> result;
    if (image.empty()) return result;
    // JPEG has no alpha channel, so the copy below keeps colour only and drops transparency
    // without blending.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) return result;
    for (int y = 0; y < image.height; ++y) {
        auto* dst = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
        const Color32* src = image.row(image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            dst[x * 3 + 0] = src[x].r;
            dst[x * 3 + 1] = src[x].g;
            dst[x * 3 + 2] = src[x].b;
        }
    }
    SDL_RWops* rw = VectorWriter(result);
    // The argument 1 hands the stream to SDL_image, which closes it, so closing it here as well
    // would free it twice. Quality is held to 1..100, so 0 becomes 1 and 250 becomes 100. Clearing
    // on failure discards partly written bytes.
    if (!rw || IMG_SaveJPG_RW(surface, rw, 1, quality < 1 ? 1 : quality > 100 ? 100 : quality) != 0) result.clear();
    SDL_FreeSurface(surface);
    return result;
}

bool WritePngFile(const PixelBuffer& image, const std::string& path, std::string* error) {
    // Encoding precedes opening, so a failed encode leaves an existing file untouched instead of
    // truncating it.
    const auto bytes = EncodePng(image);
    if (bytes.empty()) {
        SetError(error, "could not encode PNG");
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, because the stream then stays in its failed state through
    // the write.
    if (!file) {
        SetError(error, "could not write " + path);
        return false;
    }
    return true;
}

} // namespace engine

#pragma once
// A texture whose pixels game code reads and writes (painting, photos, previews, downloads).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextureFormat { RGBA32, RGB24 };

class Texture2D : public Texture {
public:

    // Pixels start transparent black; a non-positive or oversized size gives an empty texture.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    TextureFormat format() const { return format_; }
    // False for compressed content textures and after Apply(…, makeNoLongerReadable = true).
    bool isReadable() const { return readable_; }
    void SetReadable(bool value) { readable_ = value; }

    // Reads. They log and give transparent black / empty when the texture is not readable.
    Color GetPixel(int x, int y) const;   // clamps or wraps like sampling does
    Color32 GetPixel32(int x, int y) const;
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color32> GetPixels32() const;
    // Bytes in the texture's format, lowest row first.
    std::vector<std::uint8_t> GetRawTextureData() const;

    // Writes; out-of-range pixels are ignored, wrong-sized arrays are refused with a logged error.
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);
    bool SetPixels(std::span<const Color> colors);
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    bool SetPixels32(std::span<const Color32> colors);
    bool SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors);
    // RGBA or RGB bytes (by format), lowest row first; the size must match exactly.
    bool LoadRawTextureData(std::span<const std::uint8_t> data);
    void Fill(Color32 c);

    // Publishes written pixels to backends that keep uploaded copies.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // New size and format; pixels become transparent black. False on a non-positive or oversized size.
    bool Reinitialize(int width, int height);
    bool Reinitialize(int width, int height, TextureFormat format, bool mipChain = false);
    bool Resize(int width, int height) { return Reinitialize(width, height); }

    // Decodes PNG or JPEG; the texture takes the image's size. False (texture unchanged) on failure.
    bool LoadImage(std::span<const std::uint8_t> bytes, bool markNonReadable = false);
    std::vector<std::uint8_t> EncodeToPNG() const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    // Copies pixels of the active render target (RenderTexture::active(), else the last screen
    // frame) from `source` to (destX, destY). Returns false when there is nothing to read.
    bool ReadPixels(const PixelRect& source, int destX, int destY, bool recalculateMipMaps = true);

    // Whole-buffer access for engine code (render targets, kits) that works on many pixels.
    PixelBuffer& mutablePixels() { return pixels_; }
    void CopyPixelsFrom(const PixelBuffer& source);

private:
    bool CheckReadable(const char* operation) const;
    Color32 Normalise(Color32 c) const;

    TextureFormat format_ = TextureFormat::RGBA32;
    bool readable_ = true;
};

} // namespace engine

/*
 * Implements a texture whose pixels can be read, written, decoded, encoded and copied on the CPU.
 * Float colours are converted to bytes on the way in and back on the way out, and the pixel
 * setters force alpha to 255 for RGB24. Setters, Fill, raw loading and ReadPixels change the
 * pixels without raising the content version, so Apply has to follow them before uploaded copies
 * refresh. Reinitialize, LoadImage and CopyPixelsFrom replace the whole buffer and raise the
 * version themselves.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderLog.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

std::uint8_t ToByte(float v) {
    // Written as a negation so that NaN also becomes 0. In range, values round to nearest: 0.5
    // gives 127.5, stored as 128.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color ToColor(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Needs a size above zero, which callers ensure by testing for an empty buffer first. For index -1
// and size 4, repeating gives 3 and clamping gives 0.
int WrapIndex(int i, int size, bool repeat) {
    if (repeat) {
        i %= size;
        // The remainder of a negative index is zero or negative in C++, so it is shifted back into
        // range.
        return i < 0 ? i + size : i;
    }
    return std::clamp(i, 0, size - 1);
}

} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool) : format_(format) {
    // An oversized request leaves the buffer empty, so width and height report 0; a zero or
    // negative size does the same without a log entry.
    if (width > kMaxTextureSize || height > kMaxTextureSize) {
        render_detail::LogError("Texture of " + std::to_string(width) + "x" + std::to_string(height) +
                                " exceeds the size limit; created empty");
        return;
    }
    if (width > 0 && height > 0) pixels_ = PixelBuffer(width, height, Normalise({0, 0, 0, 0}));
}

bool Texture2D::CheckReadable(const char* operation) const {
    if (readable_) return true;
    render_detail::LogError(std::string("Texture '") + name + "' is not readable; " + operation + " failed");
    return false;
}

// Keeps RGB24 pixels opaque whatever alpha the caller passes. It reads format_, so the format must
// be set before any pixel is normalised.
Color32 Texture2D::Normalise(Color32 c) const {
    if (format_ == TextureFormat::RGB24) c.a = 255;
    return c;
}

// Coordinates outside the texture are wrapped or clamped by wrapMode, unlike in SetPixel32, which
// ignores them.
Color32 Texture2D::GetPixel32(int x, int y) const {
    if (pixels_.empty() || !CheckReadable("GetPixel")) return {0, 0, 0, 0};
    const bool repeat = wrapMode == TextureWrapMode::Repeat;
    return pixels_.at(WrapIndex(x, width(), repeat), WrapIndex(y, height(), repeat));
}

Color Texture2D::GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (pixels_.empty() || !CheckReadable("GetPixelBilinear")) return {0, 0, 0, 0};
    // Pixel centres lie at half positions, hence the shift: with width 4, u = 0.5 gives 1.5, an
    // equal mix of columns 1 and 2. At u = 0 the left neighbour is column -1, which WrapIndex
    // resolves.
    const float fx = u * width() - 0.5f, fy = v * height() - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    const bool repeat = wrapMode == TextureWrapMode::Repeat;
    auto at = [&](int x, int y) { return ToColor(pixels_.at(WrapIndex(x, width(), repeat), WrapIndex(y, height(), repeat))); };
    const Color a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    auto mix = [](float p, float q, float t) { return p + (q - p) * t; };
    auto blend = [&](const Color& p, const Color& q, float t) {
        return Color{mix(p.r, q.r, t), mix(p.g, q.g, t), mix(p.b, q.b, t), mix(p.a, q.a, t)};
    };
    // Blends along x in both rows first, then between the rows along y.
    return blend(blend(a, b, tx), blend(c, d, tx), ty);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width(), height()); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    std::vector<Color> out;
    if (!CheckReadable("GetPixels")) return out;
    // The block must lie wholly inside; nothing is clipped. An empty block within range passes and
    // returns an empty list.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width() || y + h > height()) {
        render_detail::LogError("GetPixels: block outside texture '" + name + "'");
        return out;
    }
    out.reserve(static_cast<std::size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.push_back(ToColor(pixels_.at(x + i, y + j)));
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    return pixels_.pixels;
}

std::vector<std::uint8_t> Texture2D::GetRawTextureData() const {
    std::vector<std::uint8_t> out;
    if (!CheckReadable("GetRawTextureData")) return out;
    // RGB24 leaves out the stored alpha, so a 2x2 texture yields 12 bytes instead of 16.
    const int bpp = format_ == TextureFormat::RGB24 ? 3 : 4;
    out.reserve(pixels_.pixels.size() * bpp);
    for (const Color32& c : pixels_.pixels) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
        if (bpp == 4) out.push_back(c.a);
    }
    return out;
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (!pixels_.contains(x, y) || !CheckReadable("SetPixel")) return;
    pixels_.at(x, y) = Normalise(c);
}

void Texture2D::SetPixel(int x, int y, Color c) { SetPixel32(x, y, ToColor32(c)); }

bool Texture2D::SetPixels(std::span<const Color> colors) { return SetPixels(0, 0, width(), height(), colors); }

bool Texture2D::SetPixels(int x, int y, int w, int h, std::span<const Color> colors) {
    if (!CheckReadable("SetPixels")) return false;
    // Checked before the first write, so a refused call leaves the texture unchanged. The colours
    // are expected row by row, starting at the block's row y.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width() || y + h > height() ||
        colors.size() != static_cast<std::size_t>(w) * h) {
        render_detail::LogError("SetPixels: block or array size does not fit texture '" + name + "'");
        return false;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) pixels_.at(x + i, y + j) = Normalise(ToColor32(colors[std::size_t(j) * w + i]));
    return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) { return SetPixels32(0, 0, width(), height(), colors); }

bool Texture2D::SetPixels32(int x, int y, int w, int h, std::span<const Color32> colors) {
    if (!CheckReadable("SetPixels32")) return false;
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width() || y + h > height() ||
        colors.size() != static_cast<std::size_t>(w) * h) {
        render_detail::LogError("SetPixels32: block or array size does not fit texture '" + name + "'");
        return false;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) pixels_.at(x + i, y + j) = Normalise(colors[std::size_t(j) * w + i]);
    return true;
}

bool Texture2D::LoadRawTextureData(std::span<const std::uint8_t> data) {
    const std::size_t bpp = format_ == TextureFormat::RGB24 ? 3 : 4;
    // The size must match exactly, neither shorter nor longer: a 2x2 RGB24 texture takes 12 bytes,
    // other formats 16.
    if (data.size() != pixels_.pixels.size() * bpp) {
        render_detail::LogError("LoadRawTextureData: " + std::to_string(data.size()) + " bytes do not fit texture '" +
                                name + "' of " + std::to_string(width()) + "x" + std::to_string(height()));
        return false;
    }
    for (std::size_t i = 0; i < pixels_.pixels.size(); ++i) {
        const std::uint8_t* p = data.data() + i * bpp;
        pixels_.pixels[i] = {p[0], p[1], p[2], bpp == 4 ? p[3] : std::uint8_t(255)};
    }
    return true;
}

void Texture2D::Fill(Color32 c) { pixels_.fill(Normalise(c)); }

// The first argument has no effect. Giving up readability keeps the pixels for drawing and only
// makes the calls guarded by CheckReadable fail.
void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    MarkChanged();
    if (makeNoLongerReadable) readable_ = false;
}

bool Texture2D::Reinitialize(int w, int h) { return Reinitialize(w, h, format_); }

bool Texture2D::Reinitialize(int w, int h, TextureFormat format, bool) {
    // Refusing before any change keeps the old pixels and format intact.
    if (w <= 0 || h <= 0 || w > kMaxTextureSize || h > kMaxTextureSize) return false;
    // Set first because Normalise on the next line depends on it: new RGB24 pixels start opaque
    // black, others transparent black.
    format_ = format;
    pixels_ = PixelBuffer(w, h, Normalise({0, 0, 0, 0}));
    MarkChanged();
    return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, bool markNonReadable) {
    PixelBuffer decoded;
    std::string error;
    // Decoding goes into a separate buffer, so broken data leaves the current image in place. On
    // success the texture takes the decoded image's size but keeps its own format.
    if (!DecodeImage(bytes, decoded, &error)) {
        render_detail::LogWarning("LoadImage into '" + name + "': " + error);
        return false;
    }
    pixels_ = std::move(decoded);
    if (format_ == TextureFormat::RGB24)
        for (Color32& c : pixels_.pixels) c.a = 255;
    // A successful load also makes a texture readable again unless the caller asks otherwise.
    readable_ = !markNonReadable;
    MarkChanged();
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    if (!CheckReadable("EncodeToPNG")) return {};
    return EncodePng(pixels_);
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    if (!CheckReadable("EncodeToJPG")) return {};
    return EncodeJpeg(pixels_, quality);
}

bool Texture2D::ReadPixels(const PixelRect& source, int destX, int destY, bool) {
    const RenderTexture* target = RenderTexture::active();
    // Without an active render target, the screen frame is the source.
    const PixelBuffer* from = target ? &target->pixelBuffer() : RenderTexture::ScreenFrame();
    if (!from || from->empty()) {
        render_detail::LogError("ReadPixels: no render target to read from");
        return false;
    }
    if (!CheckReadable("ReadPixels")) return false;
    for (int j = 0; j < source.height; ++j) {
        const int sy = source.y + j, dy = destY + j;
        // Pixels outside the source or this texture are skipped, keeping their old values: reading
        // from x = -1 to destX = 0 leaves column 0 alone and puts source column 0 into column 1.
        // The call still returns true.
        if (sy < 0 || sy >= from->height || dy < 0 || dy >= height()) continue;
        for (int i = 0; i < source.width; ++i) {
            const int sx = source.x + i, dx = destX + i;
            if (sx < 0 || sx >= from->width || dx < 0 || dx >= width()) continue;
            pixels_.at(dx, dy) = Normalise(from->at(sx, sy));
        }
    }
    return true;
}

void Texture2D::CopyPixelsFrom(const PixelBuffer& source) {
    // Takes over the source's size as well as its pixels.
    pixels_ = source;
    if (format_ == TextureFormat::RGB24)
        for (Color32& c : pixels_.pixels) c.a = 255;
    MarkChanged();
}

} // namespace engine

/*
 * Keeps CPU pixel buffers as drawing targets, with a pool for short-lived ones and a scaled copy
 * between textures. The active target and the screen reader are shared by the whole process, while
 * the pool belongs to the current runtime. GetTemporary and ReleaseTemporary pass pool entries
 * back and forth through their inUse flag, and the destructor removes a texture from both places
 * that could still point at it.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ModuleState.h"
#include "engine/render/RenderLog.h"

namespace engine {

namespace {

RenderTexture* g_active = nullptr;
std::function<const PixelBuffer*()> g_screenReader;

struct TemporaryEntry {
    RenderTexture* texture;
    bool inUse;
};
// The current runtime's pool: its textures are that runtime's objects.
struct TemporaryTextures {
    std::vector<TemporaryEntry> pool;
};
std::vector<TemporaryEntry>& TemporaryPool() { return ModuleState<TemporaryTextures>::Get().pool; }

} // namespace

// A size that is zero, negative or over the limit leaves the buffer empty, and Blit skips empty
// textures.
RenderTexture::RenderTexture(int width, int height, int depthBits) : depth(depthBits) {
    if (width > kMaxTextureSize || height > kMaxTextureSize) {
        render_detail::LogError("Render texture of " + std::to_string(width) + "x" + std::to_string(height) +
                                " exceeds the size limit; created empty");
        return;
    }
    if (width > 0 && height > 0) pixels_ = PixelBuffer(width, height, {0, 0, 0, 0});
}

RenderTexture::~RenderTexture() {
    if (g_active == this) g_active = nullptr;
    auto& pool = TemporaryPool();
    std::erase_if(pool, [this](const TemporaryEntry& e) { return e.texture == this; });
}

void RenderTexture::Clear(Color32 colour) {
    pixels_.fill(colour);
    MarkChanged();
}

// Checked on each read because the stored pointer does not keep the texture alive.
RenderTexture* RenderTexture::active() { return IsAlive(g_active) ? g_active : nullptr; }

void RenderTexture::SetActive(RenderTexture* target) { g_active = target; }

// Reuse needs an exact match of width, height and depth. A reused texture still holds its old
// pixels, so callers clear it or draw over all of it.
RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits) {
    auto& pool = TemporaryPool();
    for (TemporaryEntry& e : pool) {
        if (!e.inUse && IsAlive(e.texture) && e.texture->width() == width && e.texture->height() == height &&
            e.texture->depth == depthBits) {
            e.inUse = true;
            return e.texture;
        }
    }
    auto* texture = Object::New<RenderTexture>(width, height, depthBits);
    texture->name = "TempBuffer";
    texture->filterMode = FilterMode::Bilinear;
    pool.push_back({texture, true});
    return texture;
}

// The texture stays alive in the pool for the next request and stops being the active target.
void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    for (TemporaryEntry& e : TemporaryPool())
        if (e.texture == texture) e.inUse = false;
    if (g_active == texture) g_active = nullptr;
}

void RenderTexture::Blit(const Texture* source, RenderTexture* dest) {
    if (!dest) dest = active();
    if (!dest || !source || dest->pixels_.empty()) return;
    const PixelBuffer& from = source->pixelBuffer();
    PixelBuffer& to = dest->pixels_;
    if (from.empty()) return;
    if (from.width == to.width && from.height == to.height) {
        to.pixels = from.pixels;
    } else {
        for (int y = 0; y < to.height; ++y) {
            // Samples at pixel centres: shrinking 4 rows to 2 reads rows 1 and 3, and growing 2 to
            // 4 reads 0, 0, 1, 1. The result stays below the source height, and long long keeps
            // the product from overflowing.
            const int sy = static_cast<int>((static_cast<long long>(y) * 2 + 1) * from.height / (2LL * to.height));
            for (int x = 0; x < to.width; ++x) {
                const int sx = static_cast<int>((static_cast<long long>(x) * 2 + 1) * from.width / (2LL * to.width));
                to.at(x, y) = from.at(sx, sy);
            }
        }
    }
    dest->MarkChanged();
}

void RenderTexture::SetScreenFrameReader(std::function<const PixelBuffer*()> reader) {
    g_screenReader = std::move(reader);
}

const PixelBuffer* RenderTexture::ScreenFrame() { return g_screenReader ? g_screenReader() : nullptr; }

} // namespace engine

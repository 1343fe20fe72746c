/*
 * Draws frames through an SDL renderer that it owns. A frame runs BeginFrame, then ClearRect and
 * Submit as often as needed, then EndFrame, which presents it. Submit turns each batch into a list
 * of plain vertices and gets its texture from Upload, which caches SDL textures by texture
 * address. The engine counts rows from the bottom and SDL from the top, so rectangles, vertices
 * and captured frames are flipped using height_.
 */
#include "engine/render/SdlBackend.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/render/RenderLog.h"
#include "engine/render/Texture.h"

namespace engine {

// Falls back to SDL's software renderer, without vsync, when no accelerated one can be made; only
// a second failure is reported.
Result<std::unique_ptr<SdlBackend>> SdlBackend::Create(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return Status::Error(SDL_GetError());
    return std::unique_ptr<SdlBackend>(new SdlBackend(renderer));
}

SdlBackend::SdlBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

SdlBackend::~SdlBackend() {
    // Textures go first, because destroying the renderer also frees the textures made with it.
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture);
    SDL_DestroyRenderer(renderer_);
}

void SdlBackend::DropDeadTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The token expires with the engine texture. The key is then a dangling address, so it is
        // never followed here.
        if (it->second.alive.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlBackend::UpdateSize() { SDL_GetRendererOutputSize(renderer_, &width_, &height_); }

void SdlBackend::BeginFrame() {
    // The size is read before drawing since every vertical flip in the frame depends on height_.
    UpdateSize();
    DropDeadTextures();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlBackend::ClearRect(const PixelRect& rect, Color32 c) {
    // A clip left in place would cut the fill short.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // With a height of 600, a rectangle at y 100 and 200 high starts at 600 - 100 - 200 = 300 from
    // the top.
    const SDL_Rect r{rect.x, height_ - rect.y - rect.height, rect.width, rect.height};
    // Overwrites instead of blending, so the alpha in the clear colour is stored as given.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &r);
}

// Returns the cached SDL texture, creating or refreshing it as needed, or null when there are no
// pixels or SDL fails. The cache owns the result.
SDL_Texture* SdlBackend::Upload(const Texture& texture) {
    const PixelBuffer& px = texture.pixelBuffer();
    if (px.empty()) return nullptr;
    Uploaded& entry = textures_[&texture];
    // A new texture at a reused address shows up as a different lifetime token.
    const bool sameObject = !entry.alive.expired() && !entry.alive.owner_before(texture.lifetimeToken()) &&
                            !texture.lifetimeToken().owner_before(entry.alive);
    // An SDL texture cannot change size, so a new size needs a new texture just as a new object
    // does.
    if (!sameObject || entry.width != px.width || entry.height != px.height) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry = {};
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px.width,
                                          px.height);
        if (!entry.texture) {
            render_detail::LogError(std::string("SDL texture upload failed: ") + SDL_GetError());
            // Removes the empty entry, so the next batch that uses this texture tries again.
            textures_.erase(&texture);
            return nullptr;
        }
        entry.alive = texture.lifetimeToken();
        entry.width = px.width;
        entry.height = px.height;
    }
    if (entry.version != texture.contentVersion()) {
        // Rows go up in the order we keep them (lowest first); texture coordinates need no flip.
        SDL_UpdateTexture(entry.texture, nullptr, px.pixels.data(), px.width * 4);
        SDL_SetTextureScaleMode(entry.texture,
                                texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        entry.version = texture.contentVersion();
    }
    return entry.texture;
}

void SdlBackend::Submit(const DrawList& list) {
    const auto vertices = list.vertices();
    const auto indices = list.indices();
    for (const DrawBatch& batch : list.batches()) {
        if (batch.indexCount == 0) continue;
        SDL_Texture* texture = batch.texture ? Upload(*batch.texture) : nullptr;
        // A batch whose texture can't be had is left out rather than drawn as plain colour.
        if (batch.texture && !texture) continue;
        const SDL_BlendMode mode = batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                   : batch.blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                                                      : SDL_BLENDMODE_BLEND;
        // SDL takes the blend mode from the texture when there is one and from the renderer
        // otherwise.
        if (texture) SDL_SetTextureBlendMode(texture, mode);
        else SDL_SetRenderDrawBlendMode(renderer_, mode);
        if (batch.clipped) {
            if (batch.clip.empty()) continue;
            const SDL_Rect r{batch.clip.x, height_ - batch.clip.y - batch.clip.height, batch.clip.width,
                             batch.clip.height};
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        // Unrolled vertices, flipped to SDL's top-left origin; triangles with a non-finite or
        // far-flung corner are dropped, as the software rasteriser does.
        xy_.clear();
        uv_.clear();
        colours_.clear();
        // Leftover indices that make no full triangle are ignored: 7 indices give two triangles.
        for (std::uint32_t t = 0; t + 2 < batch.indexCount; t += 3) {
            const DrawVertex* tri[3] = {&vertices[indices[batch.firstIndex + t]], &vertices[indices[batch.firstIndex + t + 1]],
                                        &vertices[indices[batch.firstIndex + t + 2]]};
            bool usable = true;
            // Comparisons with NaN are false, so this one test rejects NaN, infinite and very
            // distant corners alike.
            for (const DrawVertex* v : tri)
                usable = usable && std::fabs(v->position.x) < 1.0e7f && std::fabs(v->position.y) < 1.0e7f;
            if (!usable) continue;
            for (const DrawVertex* v : tri) {
                xy_.push_back(v->position.x);
                xy_.push_back(static_cast<float>(height_) - v->position.y);
                uv_.push_back(v->uv.x);
                uv_.push_back(v->uv.y);
                int colour;
                // Copies the four colour bytes unchanged, so the array can be handed to SDL as
                // SDL_Color whatever the machine's byte order.
                std::memcpy(&colour, &v->color, 4);
                colours_.push_back(colour);
            }
        }
        const auto count = static_cast<std::uint32_t>(colours_.size());
        if (count == 0) continue;
        // Positions and texture coordinates are pairs of floats, hence the strides; no index array
        // is passed because the vertices are already unrolled.
        SDL_RenderGeometryRaw(renderer_, texture, xy_.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(colours_.data()), sizeof(int), uv_.data(),
                              2 * sizeof(float), static_cast<int>(count), nullptr, 0, 0);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::EndFrame() {
    // Read back before presenting (the back buffer is undefined afterwards), and only on request:
    // a read stalls the GPU.
    if (!captureRequested_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // A request covers one frame; the next capture has to be asked for again.
    captureRequested_ = false;
    lastFrame_ = PixelBuffer(width_, height_);
    std::vector<std::uint8_t> rows(std::size_t(width_) * height_ * 4);
    lastFrameValid_ = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), width_ * 4) == 0;
    if (lastFrameValid_)
        for (int y = 0; y < height_; ++y)
            std::memcpy(lastFrame_.row(height_ - 1 - y), rows.data() + std::size_t(y) * width_ * 4, std::size_t(width_) * 4);
    SDL_RenderPresent(renderer_);
}

// Keeps returning the same captured frame until another capture replaces it. On failure out is
// left untouched.
bool SdlBackend::ReadFrame(PixelBuffer& out) {
    if (!lastFrameValid_) return false;
    out = lastFrame_;
    return true;
}

} // namespace engine

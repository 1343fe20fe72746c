#pragma once
// Base of every texture: size, sampling settings and the CPU pixels the renderer samples. Every
// texture keeps its pixels on the CPU; `Apply` only tells backends that upload pixels to refresh.

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/render/PixelBuffer.h"

namespace engine {

enum class TextureWrapMode { Clamp, Repeat };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture : public Object {
public:
    Texture() = default;
    ~Texture() override = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Larger sizes are refused (logged) instead of exhausting memory.
    static constexpr int kMaxTextureSize = 16384;

    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }

    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    FilterMode filterMode = FilterMode::Bilinear;

    // The pixels as drawn.
    const PixelBuffer& pixelBuffer() const { return pixels_; }
    // Bumps whenever drawn pixels change in a way uploaded copies must follow.
    std::uint64_t contentVersion() const { return contentVersion_; }
    // Lets backend caches notice that the texture is gone without holding it.
    std::weak_ptr<const void> lifetimeToken() const { return lifetime_; }

protected:
    void MarkChanged() { ++contentVersion_; }

    PixelBuffer pixels_;

private:
    std::uint64_t contentVersion_ = 1;
    std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
};

} // namespace engine

#pragma once
// A texture cameras and blits draw into. Its pixels live on the CPU, so read-back is a copy.

#include <functional>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24);
    ~RenderTexture() override;

    int depth = 24;

    // Drawing target of cameras and blits.
    PixelBuffer& pixels() { return pixels_; }
    void Clear(Color32 colour);
    // Marks drawn pixels as changed for backends that upload them.
    void MarkDrawn() { MarkChanged(); }

    // The target of Texture2D::ReadPixels and blits; null means the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

    // Pooled targets: a released one of the same size and depth is handed out again.
    static RenderTexture* GetTemporary(int width, int height, int depth = 0);
    static void ReleaseTemporary(RenderTexture* texture);

    // Copies `source` into `dest` scaled to fill it (point sampling); null dest means the active
    // target. Sources that are not readable still copy: this is how unreadable textures are read.
    static void Blit(const Texture* source, RenderTexture* dest);

    // The last frame shown on the screen, for reads while no render texture is active.
    static void SetScreenFrameReader(std::function<const PixelBuffer*()> reader);
    static const PixelBuffer* ScreenFrame();
};

} // namespace engine

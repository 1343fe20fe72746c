/*
 * Gets at a texture's pixels by way of a temporary render target, which has to be the active one
 * while they are read.
 */
#include "src/foundation/Extensions.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

engine::Texture2D* Extensions::DeCompress(const engine::Texture* source) {
    const int width = source->width();
    const int height = source->height();
    engine::RenderTexture* target = engine::RenderTexture::GetTemporary(width, height, 0);
    engine::RenderTexture::Blit(source, target);
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(target);
    auto* readable = engine::Object::New<engine::Texture2D>(width, height);
    readable->name = "Extensions_readableText";
    readable->ReadPixels(engine::PixelRect{0, 0, width, height}, 0, 0);
    readable->Apply();
    // The earlier target is made active before the temporary one is released, so a released target
    // is not left active.
    engine::RenderTexture::SetActive(previous);
    engine::RenderTexture::ReleaseTemporary(target);
    return readable;
}

/*
 * Gives the camera on this object a fresh render texture and publishes it, with two strength
 * values, as global shader properties. SetReflection can run repeatedly, as each pass replaces the
 * previous texture.
 */
#include "src/minigames/decor/WorldSpaceReflection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"

void WorldSpaceReflection::GenerateRT() {
    engine::Camera* camera = gameObject()->GetComponent<engine::Camera>();
    if (!camera) return;
    if (engine::RenderTexture* old = camera->targetTexture()) {
        // Detached first, so the camera never holds a destroyed texture as its target.
        camera->SetTargetTexture(nullptr);
        engine::DestroyImmediate(old);
    }
    // Each step halves both sides: 1920x1080 becomes 960x540 at 1 and 480x270 at 2. The clamp
    // keeps the shift valid, and the minimum of 1 below prevents an empty texture.
    const int shift = std::clamp(_downResFactor, 0, 16);
    const int width = std::max(1, camera->pixelWidth() >> shift);
    const int height = std::max(1, camera->pixelHeight() >> shift);
    auto* texture = engine::Object::New<engine::RenderTexture>(width, height, 24);
    texture->wrapMode = engine::TextureWrapMode::Repeat;
    texture->filterMode = engine::FilterMode::Bilinear;
    camera->SetTargetTexture(texture);
    engine::Shader::SetGlobalTexture(_globalReflectionTextureName, texture);
}

void WorldSpaceReflection::SetReflection() {
    GenerateRT();
    engine::Shader::SetGlobalFloat(_globalReflectionVisibility, _reflectionVisibility);
    engine::Shader::SetGlobalFloat(_globalReflectionMagnitude, _reflectionMagnitude);
}

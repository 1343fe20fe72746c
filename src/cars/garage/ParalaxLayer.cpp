/*
 * Builds the linear tween that slides one background layer by `step`, either by moving its object
 * along x or by shifting the main texture offset of its material. The end value is fixed when the
 * tween is built, from the position or offset of that moment, so a slide begun during another one
 * aims `step` away from wherever the layer then stands.
 */
#include "src/cars/garage/ParalaxLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RawImage.h"

namespace cars::garage {

namespace {

// The material whose main texture the layer shifts: its raw image's, else its sprite's.
engine::Material* ShiftedMaterial(engine::GameObject* layer) {
    if (auto* image = layer->GetComponent<engine::RawImage>()) return image->material();
    if (auto* sprite = layer->GetComponent<engine::SpriteRenderer>()) return sprite->material();
    return nullptr;
}

} // namespace

engine::Tween ParalaxLayer::Scroll(bool forward, float seconds) const {
    engine::GameObject* go = layer.get();
    if (!go) return {};
    if (paralaxMethod == ParalaxMethod::XPosition) {
        const float x = go->transform()->position().x;
        return engine::tween::MoveX(go->transform(), forward ? x - step : x + step, seconds).SetEase(engine::Ease::Linear);
    }
    engine::Material* material = ShiftedMaterial(go);
    if (!material) return {};
    const engine::Vector2 from = material->mainTextureOffset();
    // The signs are the reverse of the object case. With an offset of 0.2 and a step of 0.1,
    // forward ends at 0.3 and back at 0.1.
    const float to = forward ? from.x + step : from.x - step;
    // Held weakly: a garage scene unloaded mid-slide takes the layer and its material with it.
    engine::Ref<engine::GameObject> held(go);
    return engine::tween::To<float>(
               go,
               [held] {
                   engine::GameObject* g = held.get();
                   engine::Material* m = g ? ShiftedMaterial(g) : nullptr;
                   return m ? m->mainTextureOffset().x : 0.0f;
               },
               [held, y = from.y](float x) {
                   // The material is looked up again at each update, and y stays at the value read
                   // when the tween was built.
                   engine::GameObject* g = held.get();
                   if (engine::Material* m = g ? ShiftedMaterial(g) : nullptr) m->SetMainTextureOffset({x, y});
               },
               to, seconds)
        .SetEase(engine::Ease::Linear);
}

} // namespace cars::garage

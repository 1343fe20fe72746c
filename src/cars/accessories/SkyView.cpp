/*
 * Fades the two colours of a sprite's shared material and restores them at the end. Start records
 * the colours, ColorTo replaces a running fade with a new one, and OnDestroy stops the fade before
 * it writes the recorded colours back.
 */
#include "src/cars/accessories/SkyView.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace cars::accessories {

void SkyView::Start() {
    engine::SpriteRenderer* renderer = sprite.get();
    engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
    if (!material) return;
    startColor1 = material->GetColor("_Color");
    startColor2 = material->GetColor("_Color2");
    // Without this flag, OnDestroy would write default colours over a material that Start never
    // read.
    recorded_ = true;
}

void SkyView::OnDestroy() {
    _myTween.Kill();
    engine::SpriteRenderer* renderer = sprite.get();
    engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
    if (!material || !recorded_) return;
    material->SetColor("_Color", startColor1);
    material->SetColor("_Color2", startColor2);
}

void SkyView::ColorTo(engine::Color toTopColor, engine::Color toBottomColor, float time) {
    _myTween.Kill();
    engine::SpriteRenderer* renderer = sprite.get();
    engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
    if (!material) return;
    // Starting from the material's present colours lets a new fade take over halfway through an
    // old one without a jump.
    const engine::Color fromTop = material->GetColor("_Color2");
    const engine::Color fromBottom = material->GetColor("_Color");
    // The tween outlives this call, so it holds a Ref and checks it on each step.
    engine::Ref<engine::Material> ref(material);
    _myTween = engine::tween::To<float>(
        this, [] { return 0.0f; },
        [ref, fromTop, fromBottom, toTopColor, toBottomColor](float v) {
            if (engine::Material* m = ref.get()) {
                m->SetColor("_Color2", engine::Color::Lerp(fromTop, toTopColor, v));
                m->SetColor("_Color", engine::Color::Lerp(fromBottom, toBottomColor, v));
            }
        },
        1.0f, time * 2);
}

} // namespace cars::accessories

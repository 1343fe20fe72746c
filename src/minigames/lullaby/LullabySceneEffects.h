/*
 * Darkens the room by fading one sprite over the scene, and switches the particles behind it;
 * `ResetEffects` undoes both at once, without a fade.
 */
#pragma once
// The room's darkness and the glowing particles of the lullaby.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

class LullabySceneEffects : public engine::Behaviour {
public:
    static inline engine::Ref<LullabySceneEffects> instance;
    // Alpha 0 makes the reset overlay invisible; `BlackoutSwitcher` changes only alpha, so the
    // blue tint stays while it goes, say, from 0 to 0.4.
    static constexpr engine::Color kNight{0, 0.1f, 0.333f, 0};

    engine::Ref<engine::GameObject> rearParticles;
    engine::Ref<engine::SpriteRenderer> blackOut;

    void Awake() override {
        if (!instance) instance = this;
    }
    void BlackoutSwitcher(float alpha, float duration) {
        engine::SpriteRenderer* dark = blackOut.get();
        // Without an overlay the call is simply skipped.
        if (!dark) return;
        engine::tween::To<float>(
            dark, [dark] { return dark->color.a; }, [dark](float a) { dark->color.a = a; }, alpha, duration);
    }
    void Glow(bool on) {
        if (engine::GameObject* glow = rearParticles.get()) glow->SetActive(on);
    }
    void ResetEffects() {
        if (engine::SpriteRenderer* dark = blackOut.get()) dark->color = kNight;
        Glow(false);
    }
};

#pragma once
// A pooled effect (a star puff, a cloud, a light) that grows, fades and switches itself off.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace playroom::content::minigames {

class PuffEffect : public engine::Behaviour {
public:
    float duration = 0.6f;

    void OnEnable() override {
        engine::Transform* t = transform();
        t->SetLocalScale({0.3f, 0.3f, 1});
        engine::tween::Scale(t, 1.3f, duration);
        if (auto* sprite = gameObject()->GetComponent<engine::SpriteRenderer>()) {
            sprite->color.a = 1;
            engine::tween::To<float>(
                sprite, [sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, 0.0f, duration);
        }
        engine::tween::DelayedCall(this, duration, [this] { gameObject()->SetActive(false); });
    }
};

} // namespace playroom::content::minigames

namespace playroom::content::minigames {

// Pops in from nothing whenever its object is shown (the finale's raccoon and stars).
class PopIn : public engine::Behaviour {
public:
    float duration = 0.5f;
    void OnEnable() override {
        transform()->SetLocalScale({0, 0, 1});
        engine::tween::Scale(transform(), 1.0f, duration).SetEase(engine::Ease::OutBack);
    }
};

} // namespace playroom::content::minigames

#pragma once
// A cake on the road: splashes toward the car's direction of travel, squashes, and makes the
// driver wipe his face. Hits within three seconds of the last one join the running reaction.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class AudioClip;
class ParticleSystem;
} // namespace engine

namespace cars::core {
class HeroAnimation;
}

namespace cars::track {

class CakeSplash : public engine::Behaviour {
public:
    static constexpr float kReactionSeconds = 3;
    static constexpr float kRejoinNormalizedTime = 0.2f;

    engine::Ref<engine::ParticleSystem> splashRight;
    engine::Ref<engine::ParticleSystem> splashLeft;
    engine::Ref<engine::AudioClip> cakeSound;
    float splashVol = 0.8f;
    bool canPlayAnimation = true;
    std::string cake = "Tort";
    bool _isAnimationEnded = true;
    engine::Ref<core::HeroAnimation> _heroAnimator;
    engine::Ref<engine::Animator> _cakeAnimator;
    engine::Tween _delay;

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

} // namespace cars::track

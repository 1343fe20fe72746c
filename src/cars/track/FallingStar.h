#pragma once
// A shooting star: when the car comes near it flies away in an arc, away from the car, and
// lands with a burst. It flies once.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Sound;

namespace engine {
class BoxCollider2D;
class ParticleSystem;
class TrailRenderer;
} // namespace engine

namespace cars::track {

class FallingStar : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _tail;
    engine::Ref<engine::GameObject> _star;
    engine::Ref<engine::TrailRenderer> _trail;
    engine::Ref<engine::ParticleSystem> _explosionParticles;
    float _starRotation = 0;
    float _fallDuration = 1;
    float _xEndPosition = 0;
    float _yEndPosition = 0;
    float _starScaleDuration = 0;
    engine::Ref<engine::BoxCollider2D> _collider2D;
    engine::Ref<Sound> _sound;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

} // namespace cars::track

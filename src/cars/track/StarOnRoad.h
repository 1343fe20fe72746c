#pragma once
// A star floating over the road: sways and pulses while it waits, and bursts when the car
// collects it, then goes away.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Sound;

namespace engine {
class ParticleSystem;
}

namespace cars::track {

class StarOnRoad : public engine::Behaviour {
public:
    static constexpr float kGoneAfterSeconds = 3;

    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::GameObject> star;
    bool canMove = false;
    bool _isCatched = false;
    float _scaleValue = 1;
    float _time = 1;
    float _rotateDelta = 10;
    engine::Ref<Sound> _soundPlayer;
    engine::Vector3 _defaultScale{1, 1, 1};
    engine::Vector3 _defaultRotation;
    engine::Vector3 _defaultPosition;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void InteractionAnimation();
    void RotateAnimation();
    void ResetAnimation();

private:
    void KillIdle();
};

} // namespace cars::track

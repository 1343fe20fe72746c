#pragma once
// Props driven by animation and scene events of the track content: a dandelion that blows
// away, a walking elf, pigeons, the driver's cake moment, a tappable concrete mixer, cracks,
// animators switched on or kept, and lights that shine only on tracks.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/MinMaxCurve.h"

namespace engine {
class Animator;
class AudioClip;
class ParticleSystem;
} // namespace engine

namespace cars::track {

class Dandelion : public engine::Behaviour {
public:
    static constexpr float kWaitSeconds = 10;
    static constexpr float kResetSeconds = 9.9f;
    static constexpr float kSpeedDivisor = 5;

    engine::Ref<engine::ParticleSystem> dandelionParticle;
    float delay = 0;
    engine::MinMaxCurve _defaultX;

    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void Reset();

    const engine::MethodTable* methodTable() const override;
};

class ElfController : public engine::Behaviour {
public:
    float speed = 1;
    bool _isWalking = false;

    void Enable();
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    const engine::MethodTable* methodTable() const override;
};

class Pigeon : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;

    void Start() override;
    void Reset();

    const engine::MethodTable* methodTable() const override;
};

class PlayCakeAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::AudioClip> cakeSound;
    float splashVol = 0.8f;

    void PlayCakeAnimationHero();

    const engine::MethodTable* methodTable() const override;
};

class ConcreteMixerCar : public engine::Behaviour {
public:
    std::string _trigger = "Tap";

    void OnMouseDown() override;
};

class CrackAnimation : public engine::Behaviour {
public:
    std::string _crack = "crack";

    void SetIntAnimation(int id);

    const engine::MethodTable* methodTable() const override;
};

class AnimationPlay : public engine::Behaviour {
public:
    void PlayAnimation();

    const engine::MethodTable* methodTable() const override;
};

// Restarts its animator from the default state whenever its piece comes or goes.
class AnimatorKeeper : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class DeactivatingLight : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _lights;

    void Awake() override;
    void OnDestroy() override;

private:
    void LightsOff();
    void LightsOn();
};

} // namespace cars::track

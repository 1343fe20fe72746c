#pragma once
// Props that come alive when the car touches them: a gift that bursts, cones that shoot
// fireworks, flags that flap the car's way, a post that leans after the car, a mole that pops
// out, and props that play an animation while (or once) the car is on them.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

class Sound;

namespace engine {
class Animator;
class AudioSource;
class ParticleSystem;
} // namespace engine

namespace cars::track {

class GiftExploding : public engine::Behaviour {
public:
    static constexpr float kBurstForce = 0.7f;

    engine::Ref<engine::ParticleSystem> explode;
    engine::Ref<engine::AudioSource> soundFX;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class ConesFirework : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> ConeFirework, ConeFirework1, ConeFirework2, ConeFirework3;
    engine::Ref<engine::AudioSource> ConeSound;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class AnimationObjectOnDetect : public engine::Behaviour {
public:
    static constexpr float kLean = 10;
    static constexpr float kBackSeconds = 0.5f;

    float _time = 2;
    bool isAnimation = false;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

class CurveFlags : public engine::Behaviour {
public:
    static constexpr float kRest = 0.5f;
    static constexpr float kSwingSeconds = 0.3f;

    float amplitude = 15;
    std::string parametrName = "value";
    engine::Ref<engine::Animator> _animator;
    engine::Tween _tween;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void AnimateObject(float value);

private:
    void Write(float v);
};

class Mole : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::AudioSource> _audio;

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class OnColliderPlayAnimation : public engine::Behaviour {
public:
    std::string boolParameterValue;
    bool isPlayOnce = false;
    bool _isParameter = false;
    engine::Ref<engine::Animator> _animator;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

// Switches its animator on only in the outdoor "City" scene.
class AnimatorEnable : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;

    void Start() override;
};

} // namespace cars::track

/*
 * Declares independent sound behaviours whose clips, particle systems and levels are inputs, while
 * audio sources, timers and the routine handle are filled in by their own callbacks. Sources are
 * created at run time, so code using one has to allow for a null reference before that.
 */
#pragma once
// Sounds of the track: a one-shot where the car passes, a wheel rolling on the road, wind up
// high, mud and water splashes, a bridge's birds and column thumps, and a wooden bridge that
// creaks and dusts while the car is on it.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class ParticleSystem;
class Rigidbody2D;
} // namespace engine

namespace cars::track {

class SoundOnCollider : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class SoundOnRoad : public engine::Behaviour {
public:
    // Horizontal car speed, in either direction, from which the rolling loop fades in.
    static constexpr float kRollingSpeed = 10;

    engine::Ref<engine::AudioClip> _clip;
    engine::Ref<engine::AudioSource> _source;
    // Cleared by Start outside the City scene, where no source is made and LateUpdate has nothing
    // to do.
    bool isScene = true;
    float _volume = 0;

    bool OnRoad() const;
    void Start() override;
    void LateUpdate() override;
};

class WindSound : public engine::Behaviour {
public:
    // World height above which the wind fades toward kWindVolume; at or below it the target is 0.
    static constexpr float kHighUp = 50;
    static constexpr float kWindVolume = 0.8f;

    engine::Ref<engine::AudioClip> wind;
    engine::Ref<engine::AudioSource> _audioWind;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
};

class SoundMudWater : public engine::Behaviour {
public:
    static inline engine::Ref<SoundMudWater> instance;

    engine::Ref<engine::AudioSource> audioSource;
    float minVol = 0, maxVol = 0.5f;
    float minPitch = 0.8f, maxPitch = 1.2f;
    // Shortest time in seconds between two splashes, whatever their clips.
    float delay = 0.2f;
    float lastPlay = -1;

    void Awake() override;
    void PlaySplash(engine::AudioClip* clip);

    const engine::MethodTable* methodTable() const override;
};

class BridgeSounds : public engine::Behaviour {
public:
    engine::Ref<engine::AudioClip> birds, columnPass;
    float birdsVol = 0.7f, columnsVol = 0.8f;
    engine::Ref<engine::AudioSource> audioSourceBirds, audioSourceColumnPass;
    float minCarSpeed = 25;
    float delay = 0.25f;
    float lastTime = 0;
    engine::Ref<engine::Rigidbody2D> car;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
};

class BridgeParticlesController : public engine::Behaviour {
public:
    static constexpr float kFadeStepSeconds = 0.1f;

    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    engine::Ref<engine::AudioClip> _audioClip;
    // Applied per stay callback, whereas the decrease below applies once per kFadeStepSeconds, so
    // the two do not run at the same pace.
    float _soundIncreaseDeltaTime = 0.01f;
    float _soundDecreaseDeltaTime = 0.05f;
    float _soundMax = 0.8f;
    // The fade started on exit, kept so that a new entry can cancel it.
    engine::RoutineHandle _routine;
    engine::Ref<engine::AudioSource> _source;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    void SetEmission(bool on);
    engine::Routine FadeOut();
};

} // namespace cars::track

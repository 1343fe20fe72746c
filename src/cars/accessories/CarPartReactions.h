#pragma once
// Small parts that react to the car's motion: a part that turns with the horizontal speed, a sound
// for hard landings, and loose bodies that rest until a track has loaded.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/PerRuntimeEvent.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Rigidbody2D;
class Transform;
} // namespace engine

namespace cars::core {
class CarWheel;
}

namespace cars::accessories {

// Turns `obj` about z by the horizontal velocity of `rb` times `delta`, every frame, in every scene.
class AlienCarScript : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> obj;
    engine::Ref<engine::Rigidbody2D> rb;
    float delta = 0;

    void Update() override;
};

// Plays its clip at `_pitch` whenever the car it sits on lands hard.
class OnDropPlaySound : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> _source;
    engine::Ref<engine::AudioClip> _audioClip;
    float _pitch = 1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void PlaySound();

private:
    // The car offers a single landing callback; every landing sound of that car listens here, each
    // for its own car only.
    static inline engine::PerRuntimeEvent<struct HardLandingTag, core::CarWheel*> hardLanding;
    void OnLanded(core::CarWheel* car);
    engine::Ref<core::CarWheel> _carWheel;
};

// Bodies on its object that are simulated only on a track.
class Rigidbody2dChangeSimulated : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Rigidbody2D>> _rigidbody2Ds;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void EnableSimulated();
    void DisableSimulated();

private:
    void SetSimulated(bool value);
    bool found_ = false;
};

} // namespace cars::accessories

#pragma once
// Sound and particles that follow the car's speed on a track and rest in the garage and the list:
// `CarSoundVolume` sets one more source's volume from the speed, `ParticlesController` speeds up its
// particle systems with the car.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Rigidbody2D;
} // namespace engine

namespace cars::core {

class CarWheel;

class CarSoundVolume : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> _audio;
    float _maxAudio = 1;
    float _minAudio = 0.05f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void EnableSoundCar();
    void DisableSoundCar();
    // The volume for a car moving at `vx` (held in the air: the least).
    float VolumeFor(float vx, bool heldInTheAir) const;

private:
    engine::Routine VolumeRoutine();
    void Unsubscribe();
    engine::Ref<CarWheel> _carWheel;
    engine::Ref<engine::Rigidbody2D> _carRigid;
    engine::RoutineHandle _routine;
};

class ParticlesController : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    bool _isSpread = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void EnableParticles();
    void DisableParticles();

private:
    engine::Ref<engine::Rigidbody2D> _rigidBody2D;
};

} // namespace cars::core

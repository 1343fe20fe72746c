#pragma once
// Effects fed by the car's speed. `CarVelocityAnimation` writes the speed into an animator float.
// `ParticleSpeed` stretches and thins its particle systems with the speed (or, life-only, just
// their lifetime); it rests outside the tracks.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class ParticleSystem;
class Rigidbody2D;
} // namespace engine

namespace cars::core {

class CarWheel;

class CarVelocityAnimation : public engine::Behaviour {
public:
    std::string _parameter;
    float _maxVelocity = 1;
    float _animationOffset = 0;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
    // Runs only in a scene named exactly "City"; the tracks ("City_" + game) leave it idle.
    bool _isRightScene = false;
    float _currentVelocity = 0;

    void Start() override;
    void Update() override;
    // The value written for a car moving at `vx`.
    float ValueFor(float vx) const { return engine::Mathf::Clamp(vx / _maxVelocity + _animationOffset, 0.0f, 1.0f); }
};

class ParticleSpeed : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particle;
    float _minEmission = 0;
    float _maxEmission = 1;
    float coefficientOfLifetime = 0.05f;
    float coefficientOfEmission = 2;
    float coefficientOfDistance = 5;
    float particlesTransitionTime = 0.05f;
    engine::Vector2 minMaxEmission{10, 90};
    float velocityOverLifeTimeMultiplier = 1;
    float velocityClampValue = 30;
    float clampLifeTimeParticles = 1;
    bool _isLifeOnly = false;
    bool _isSpread = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void EnableParticles();
    void DisableParticles();
    // One frame of shaping for a car moving at `vx` (held in the air by a drag: `heldInTheAir`).
    void Shape(float vx, bool heldInTheAir);

private:
    engine::Ref<engine::Rigidbody2D> _rigidBody2D;
    engine::Ref<CarWheel> _carWheel;
};

} // namespace cars::core

/*
 * Feeds the car's horizontal velocity into an animator parameter and into particle settings. The
 * animation part maps it to a value from 0 to 1 each frame. The particle part is switched by scene
 * events: its objects stay inactive until a track has loaded, and Update then passes velocity and
 * drag state to Shape.
 */
#include "src/cars/core/CarSpeedEffects.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"

namespace cars::core {

using engine::Mathf;

void CarVelocityAnimation::Start() {
    _animator = GetComponent<engine::Animator>();
    _rigidbody2D = GetComponentInParent<engine::Rigidbody2D>();
    _isRightScene = engine::SceneManager::GetActiveScene().name() == "City";
}

void CarVelocityAnimation::Update() {
    if (!_isRightScene) return;
    engine::Animator* animator = _animator.get();
    engine::Rigidbody2D* body = _rigidbody2D.get();
    // ValueFor divides by _maxVelocity, so zero has to be caught here.
    if (!animator || !body || _maxVelocity == 0) return;
    // At velocity 15 with a maximum of 30 and an offset of 0.1 the value is 0.6; at -15 it would
    // be -0.4 and is clamped to 0.
    _currentVelocity = ValueFor(body->velocity().x);
    animator->SetFloat(_parameter, _currentVelocity);
}

void ParticleSpeed::Awake() { DisableParticles(); }

void ParticleSpeed::Start() {
    if (CarWheel* wheel = CarWheel::instance.get()) {
        _carWheel = wheel;
        _rigidBody2D = wheel->rb2d;
    }
    CarScenesManager::onGarageLoad.Add(this, &ParticleSpeed::DisableParticles);
    CarScenesManager::onTrackLoaded.Add(this, &ParticleSpeed::EnableParticles);
}

void ParticleSpeed::OnDestroy() {
    CarScenesManager::onGarageLoad.Remove(this, &ParticleSpeed::DisableParticles);
    CarScenesManager::onTrackLoaded.Remove(this, &ParticleSpeed::EnableParticles);
}

void ParticleSpeed::Update() {
    if (!_isSpread) return;
    engine::Rigidbody2D* body = _rigidBody2D.get();
    if (!body) return;
    const CarWheel* wheel = _carWheel.get();
    // Without a wheel component the car counts as not being dragged.
    Shape(body->velocity().x, wheel && wheel->isDragging);
}

void ParticleSpeed::Shape(float vx, bool heldInTheAir) {
    if (_isLifeOnly) {
        // At a velocity of -4 the lifetime is 0.4, and from 10 up it stays at the default maximum
        // of 1. Being held in the air makes no difference in this mode.
        const float life = Mathf::Clamp(std::fabs(vx) / 10, _minEmission, _maxEmission);
        for (const auto& ref : particle)
            if (engine::ParticleSystem* p = ref.get()) p->main.SetStartLifetimeMultiplier(life);
        return;
    }
    for (const auto& ref : particle) {
        engine::ParticleSystem* p = ref.get();
        if (!p) continue;
        // A dragged car loses its particles at once, without easing; after release the values
        // climb back from zero.
        if (heldInTheAir) {
            p->main.SetStartLifetimeMultiplier(0);
            p->emission.SetRateOverTimeMultiplier(0);
            p->emission.SetRateOverDistanceMultiplier(0);
            continue;
        }
        // The lifetime shrinks as speed grows. With the defaults a velocity of 0.02 gives 1 - 0.4
        // = 0.6, and anything from 0.05 up gives 0.
        const float lifeTarget =
            Mathf::Clamp(clampLifeTimeParticles - std::fabs(vx / coefficientOfLifetime), 0.0f, clampLifeTimeParticles);
        // With the defaults, velocity 3 gives 6 and is raised to 10, 20 gives 40, and 60 gives 120
        // and is cut to 90.
        const float emissionTarget = Mathf::Clamp(std::fabs(vx * coefficientOfEmission), minMaxEmission.x, minMaxEmission.y);
        const float sideways = Mathf::Clamp(vx * velocityOverLifeTimeMultiplier, -velocityClampValue, velocityClampValue);
        p->main.SetStartLifetimeMultiplier(Mathf::Lerp(p->main.startLifetimeMultiplier(), lifeTarget, particlesTransitionTime));
        p->velocityOverLifetime.SetXMultiplier(sideways);
        // Each call closes a fixed share of the gap whatever the frame time: at 0.05, a rate going
        // from 0 towards 40 becomes 2, then 3.9.
        p->emission.SetRateOverTimeMultiplier(
            Mathf::Lerp(p->emission.rateOverTimeMultiplier(), emissionTarget, particlesTransitionTime));
        p->emission.SetRateOverDistanceMultiplier(coefficientOfDistance);
    }
}

void ParticleSpeed::EnableParticles() {
    for (const auto& ref : particle)
        if (engine::ParticleSystem* p = ref.get()) p->gameObject()->SetActive(true);
    _isSpread = true;
}

void ParticleSpeed::DisableParticles() {
    for (const auto& ref : particle)
        if (engine::ParticleSystem* p = ref.get()) p->gameObject()->SetActive(false);
    _isSpread = false;
}

} // namespace cars::core

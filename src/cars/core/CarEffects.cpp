/*
 * Scales the volume of an audio source and the playback speed of particle systems with the car's
 * horizontal velocity. Both classes take the body from the current car and are switched by scene
 * events: a track load starts them, the garage stops them, and the car list stops the sound too.
 * The sound runs as a coroutine whose handle is replaced on a restart, while the particles are
 * updated each frame behind a flag.
 */
#include "src/cars/core/CarEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"

namespace cars::core {

void CarSoundVolume::Start() {
    _carWheel = CarWheel::instance;
    if (CarWheel* wheel = _carWheel.get()) _carRigid = wheel->rb2d;
}

void CarSoundVolume::OnEnable() {
    CarScenesManager::onTrackLoaded.Add(this, &CarSoundVolume::EnableSoundCar);
    CarScenesManager::onGarageLoaded.Add(this, &CarSoundVolume::DisableSoundCar);
    CarScenesManager::onCarsListLoaded.Add(this, &CarSoundVolume::DisableSoundCar);
}

void CarSoundVolume::Unsubscribe() {
    CarScenesManager::onTrackLoaded.Remove(this, &CarSoundVolume::EnableSoundCar);
    CarScenesManager::onGarageLoaded.Remove(this, &CarSoundVolume::DisableSoundCar);
    CarScenesManager::onCarsListLoaded.Remove(this, &CarSoundVolume::DisableSoundCar);
}

void CarSoundVolume::OnDisable() { Unsubscribe(); }
void CarSoundVolume::OnDestroy() { Unsubscribe(); }

void CarSoundVolume::EnableSoundCar() {
    // The car may not have existed when Start first ran, so the lookup is tried again here.
    if (!_carWheel) Start();
    if (_routine) StopCoroutine(_routine);
    // A coroutine can't be started on an inactive object, so the volume then stays as it was.
    if (gameObject()->activeInHierarchy()) _routine = StartCoroutine(VolumeRoutine());
}

void CarSoundVolume::DisableSoundCar() {
    if (_routine) StopCoroutine(_routine);
    _routine = {};
}

float CarSoundVolume::VolumeFor(float vx, bool heldInTheAir) const {
    if (heldInTheAir) return _minAudio;
    const CarWheel* wheel = _carWheel.get();
    const float maxSpeed = wheel ? wheel->maxSpeed : 2000.0f;
    // With a maxSpeed of 2000, a vx of 10 gives 10 / 20 * 0.5 = 0.25; speeds below 8 fall to the
    // minimum and those above 40 get the maximum. Reverse is as loud as forward.
    const float volume = std::fabs(vx / (maxSpeed / 100) * 0.5f);
    if (volume < 0.2f) return _minAudio;
    if (volume > 1) return _maxAudio;
    return volume;
}

engine::Routine CarSoundVolume::VolumeRoutine() {
    for (;;) {
        // Waiting first means that the `continue` below still gives up a frame; otherwise a
        // missing source, car or body would make this loop spin without end.
        co_yield engine::WaitForEndOfFrame{};
        engine::AudioSource* source = _audio.get();
        CarWheel* wheel = _carWheel.get();
        engine::Rigidbody2D* body = _carRigid.get();
        if (!source || !wheel || !body) continue;
        source->SetVolume(VolumeFor(body->velocity().x, wheel->isDragging));
    }
}

void ParticlesController::Awake() {
    // The argument takes in inactive children as well, so systems saved as hidden are also shown
    // at a track load.
    for (engine::ParticleSystem* p : GetComponentsInChildren<engine::ParticleSystem>(true)) _particles.emplace_back(p);
    DisableParticles();
}

void ParticlesController::Start() {
    if (CarWheel* wheel = CarWheel::instance.get()) _rigidBody2D = wheel->rb2d;
    CarScenesManager::onGarageLoad.Add(this, &ParticlesController::DisableParticles);
    CarScenesManager::onTrackLoaded.Add(this, &ParticlesController::EnableParticles);
}

void ParticlesController::OnDestroy() {
    CarScenesManager::onGarageLoad.Remove(this, &ParticlesController::DisableParticles);
    CarScenesManager::onTrackLoaded.Remove(this, &ParticlesController::EnableParticles);
}

void ParticlesController::Update() {
    if (!_isSpread) return;
    engine::Rigidbody2D* body = _rigidBody2D.get();
    if (!body) return;
    const float speed = std::fabs(body->velocity().x);
    // Speeds up to 10 play at the normal rate, 35 gives 3.5, and from 80 on it stays at 8.
    for (const auto& p : _particles)
        if (engine::ParticleSystem* system = p.get()) system->main.simulationSpeed = std::clamp(speed / 10, 1.0f, 8.0f);
}

void ParticlesController::EnableParticles() {
    for (const auto& p : _particles)
        if (engine::ParticleSystem* system = p.get()) system->gameObject()->SetActive(true);
    _isSpread = true;
}

void ParticlesController::DisableParticles() {
    for (const auto& p : _particles)
        if (engine::ParticleSystem* system = p.get()) system->gameObject()->SetActive(false);
    _isSpread = false;
}

} // namespace cars::core

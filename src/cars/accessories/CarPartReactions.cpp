/*
 * Holds three independent components for car parts: one turns a transform with a body's speed, one
 * plays a sound on hard landings, and one switches bodies' simulation on and off with the scene.
 * The landing sounds share a static event, fed by the car's single callback and filtered by car in
 * OnLanded. The simulation switch follows the track and garage events while enabled.
 */
#include "src/cars/accessories/CarPartReactions.h"

#include "src/cars/accessories/OwningCar.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"

namespace cars::accessories {

using core::CarScenesManager;
using core::CarWheel;

// ---- AlienCarScript ----

void AlienCarScript::Update() {
    engine::Transform* part = obj.get();
    const engine::Rigidbody2D* body = rb.get();
    if (!part || !body) return;
    const float z = part->eulerAngles().z;
    // The step is per frame, in degrees: a velocity of 10 with delta 0.5 adds 5. The x and y
    // angles are set to 0 each time.
    part->SetEulerAngles({0, 0, z + body->velocity().x * delta});
}

// ---- OnDropPlaySound ----

void OnDropPlaySound::Awake() {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    _source = source;
}

void OnDropPlaySound::Start() {
    CarWheel* car = OwningCar(*this);
    _carWheel = car;
    if (car) {
        // The callback holds a reference to the car, not to this part, so it keeps working for the
        // car's other sounds once this part is gone. Each part assigns an equivalent callback, so
        // it does not matter which one was last.
        engine::Ref<CarWheel> ref(car);
        // Assigning again replaces the callback instead of stacking a second one.
        car->onDropPlaySoundAction = [ref] {
            if (CarWheel* c = ref.get()) hardLanding.Raise(c);
        };
    }
    // Removing first keeps a repeated Start from registering twice and playing the sound twice per
    // landing.
    hardLanding.Remove(this, &OnDropPlaySound::OnLanded);
    hardLanding.Add(this, &OnDropPlaySound::OnLanded);
    if (engine::AudioSource* source = _source.get()) source->clip = _audioClip;
}

void OnDropPlaySound::OnDestroy() { hardLanding.Remove(this, &OnDropPlaySound::OnLanded); }

void OnDropPlaySound::OnLanded(CarWheel* car) {
    // The event reaches the landing sounds of all cars, so each one picks out its own.
    if (car == _carWheel.get()) PlaySound();
}

void OnDropPlaySound::PlaySound() {
    engine::AudioSource* source = _source.get();
    if (!source) return;
    source->SetPitch(_pitch);
    source->Play();
}

// ---- Rigidbody2dChangeSimulated ----

void Rigidbody2dChangeSimulated::OnEnable() {
    CarScenesManager::onTrackLoaded.Add(this, &Rigidbody2dChangeSimulated::EnableSimulated);
    CarScenesManager::onGarageLoaded.Add(this, &Rigidbody2dChangeSimulated::DisableSimulated);
}

// Bodies rest from the start, without waiting for a garage event.
void Rigidbody2dChangeSimulated::Start() { DisableSimulated(); }

void Rigidbody2dChangeSimulated::OnDisable() {
    CarScenesManager::onTrackLoaded.Remove(this, &Rigidbody2dChangeSimulated::EnableSimulated);
    CarScenesManager::onGarageLoaded.Remove(this, &Rigidbody2dChangeSimulated::DisableSimulated);
}

void Rigidbody2dChangeSimulated::EnableSimulated() { SetSimulated(true); }
void Rigidbody2dChangeSimulated::DisableSimulated() { SetSimulated(false); }

void Rigidbody2dChangeSimulated::SetSimulated(bool value) {
    // The bodies are collected once, on the first switch; one added to the object later is not
    // picked up. Those destroyed since are skipped below by the null test.
    if (!found_) {
        for (engine::Rigidbody2D* body : GetComponents<engine::Rigidbody2D>()) _rigidbody2Ds.emplace_back(body);
        found_ = true;
    }
    for (const auto& ref : _rigidbody2Ds)
        if (engine::Rigidbody2D* body = ref.get()) body->SetSimulated(value);
}

} // namespace cars::accessories

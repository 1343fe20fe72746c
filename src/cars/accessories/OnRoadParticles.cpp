/*
 * Switches a set of particle systems with the wheel's road contact. A track load starts a
 * repeating sample that writes one on/off value to the whole set, and a garage load cancels it and
 * turns emission off. The repeat is started and cancelled by name, so that string must match the
 * method table's entry.
 */
#include "src/cars/accessories/OnRoadParticles.h"

#include "src/cars/accessories/OwningCar.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"

namespace cars::accessories {

using core::CarScenesManager;
using core::CarWheel;

void OnRoadParticles::Start() {
    _carWheel = OwningCar(*this);
    _count = static_cast<int>(_particles.size());
    // The car is built in the garage, where nothing of this shows until a track has loaded.
    SetEmission(false);
    CarScenesManager::onTrackLoaded.Add(this, &OnRoadParticles::InvokeParticles);
    CarScenesManager::onGarageLoad.Add(this, &OnRoadParticles::DisableEmission);
    started_ = true;
}

void OnRoadParticles::OnDestroy() {
    // Start may never have run, in which case nothing was subscribed.
    if (!started_) return;
    CarScenesManager::onTrackLoaded.Remove(this, &OnRoadParticles::InvokeParticles);
    CarScenesManager::onGarageLoad.Remove(this, &OnRoadParticles::DisableEmission);
}

void OnRoadParticles::InvokeParticles() {
    if (_isSkids && CarScenesManager::isChristmasScene()) {
        DisableEmission();
        return;
    }
    // Two track loads in a row would otherwise leave two repeats running.
    CancelInvoke("EnableEmission");
    InvokeRepeating("EnableEmission", kSampleTime, kSampleTime);
}

void OnRoadParticles::EnableEmission() {
    const CarWheel* car = _carWheel.get();
    // With no car to ask, emission goes off.
    SetEmission(car && car->CheckWheelOnRoad());
}

void OnRoadParticles::DisableEmission() {
    SetEmission(false);
    CancelInvoke("EnableEmission");
}

void OnRoadParticles::SetEmission(bool on) {
    for (const auto& ref : _particles)
        if (engine::ParticleSystem* particles = ref.get()) particles->emission.enabled = on;
}

const engine::MethodTable* OnRoadParticles::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("EnableEmission", &OnRoadParticles::EnableEmission);
    return &table;
}

} // namespace cars::accessories

/*
 * Runs a single timed chase. The car's touch sets _isHunt, and Update then counts the time down
 * while stepping toward the car, until it clears the flag and plays the hide animation if one is
 * named.
 */
#include "src/cars/track/Stalker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/track/RaceGate.h"

namespace cars::track {

void Stalker::Start() {
    _huntTimeDelta = _huntTime;
    _carWheel = core::CarWheel::instance;
}

void Stalker::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!other || !other->gameObject()->CompareTag("Car")) return;
    // With its own trigger off, a second touch cannot start the chase again.
    if (auto* own = GetComponent<engine::Collider2D>()) own->SetEnabled(false);
    _isHunt = true;
}

void Stalker::Update() {
    if (!_isHunt) return;
    _huntTimeDelta -= engine::Time::deltaTime();
    if (_huntTimeDelta <= 0) {
        _isHunt = false;
        if (auto* animator = GetComponent<engine::Animator>(); animator && !_hideAnimation.empty()) animator->Play(_hideAnimation);
    }
    const core::CarWheel* car = _carWheel.get();
    if (!car) return;
    const engine::Vector3 here = transform()->position();
    const engine::Vector3 target = car->transform()->position();
    // The limit applies per Update: with 0.4, a gap of 1 closes in steps of 0.4, 0.4 and 0.2.
    const engine::Vector2 step = engine::Vector2::MoveTowards({here.x, here.y}, {target.x, target.y}, _maxDistanceDelta);
    transform()->SetPosition({step.x, step.y, 0});
}

} // namespace cars::track

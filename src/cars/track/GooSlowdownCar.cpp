/*
 * Watches the strand's end trigger every frame and scales the car's velocity once when that
 * trigger goes inactive, re-arming when it turns active again. A second behaviour schedules its
 * own object's destruction.
 */
#include "src/cars/track/GooSlowdownCar.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/track/GooSegment.h"

namespace cars::track {

void GooSlowdownCar::Start() { _gooSegment = GetComponent<GooSegment>(); }

void GooSlowdownCar::Update() {
    const GooSegment* segment = _gooSegment.get();
    if (!segment) return;
    if (segment->EndStickTriggerActive()) {
        _isSlowedDown = false;
        return;
    }
    SlowDownCar();
    _isSlowedDown = true;
}

void GooSlowdownCar::SlowDownCar() {
    // Update raises the flag after this call, so with 0.5 a speed of 8 drops to 4 and is not
    // halved again on the next frame.
    if (_isSlowedDown) return;
    const core::CarWheel* car = core::CarWheel::instance.get();
    if (engine::Rigidbody2D* body = car ? car->rb2d.get() : nullptr) body->SetVelocity(body->velocity() * slowDownMultiplier);
}

void GooParticleDestroy::Start() { engine::Object::Destroy(gameObject(), _time); }

} // namespace cars::track

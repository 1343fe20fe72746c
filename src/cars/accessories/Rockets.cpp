/*
 * Drives a flame animator from the car's horizontal speed and can turn the part round in reverse.
 * Start resolves the car, its body and the full-power speed; each physics step then turns velocity
 * into a power from -1 to 1.
 */
#include "src/cars/accessories/Rockets.h"

#include "src/cars/accessories/OwningCar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "src/cars/core/CarWheel.h"

namespace cars::accessories {

using core::CarWheel;

void Rockets::Start() {
    CarWheel* car = OwningCar(*this);
    _carWheel = car;
    if (car) {
        engine::Rigidbody2D* body = car->rb2d.get();
        _rigidBody2D = body ? body : car->GetComponent<engine::Rigidbody2D>();
        if (car->maxSpeed < kSlowCarMotorSpeed) maxSpeed = kSlowCarFullPowerSpeed;
    }
    _animator = GetComponent<engine::Animator>();
}

void Rockets::FixedUpdate() {
    const engine::Rigidbody2D* body = _rigidBody2D.get();
    if (!body || maxSpeed == 0) return;
    // At the default 30, a velocity of 15 gives 0.5 and -45 is held at -1.
    power = std::clamp(body->velocity().x / maxSpeed, -1.0f, 1.0f);
    if (engine::Animator* animator = _animator.get()) animator->SetFloat(animatorStateName, std::fabs(power));
    if (!shouldRotateOnMove) return;
    engine::Transform* t = transform();
    const float target = power < -0.1f ? _rotateAngle : 0.0f;
    // Each step closes 3% of the remaining angle, 5.4 degrees for the first step from 0 to 180, so
    // the turn eases out.
    t->SetLocalEulerAngles({0, 0, engine::Mathf::LerpAngle(t->localEulerAngles().z, target, kTurnFactor)});
}

} // namespace cars::accessories

/*
 * Turns presses into two pedal flags and the flags into a horizontal force. Update sets the flags,
 * and FixedUpdate uses them to adjust the constant force, publish the brake state and correct the
 * tilt. The published state lets SleighDirection flip the heading of a slow, braked sleigh, and
 * that heading in turn decides which screen half accelerates at the next press.
 */
#include "src/cars/race/SleighMovement.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/cars/race/SleighDirection.h"
#include "src/cars/race/SleighDrag.h"
#include "src/cars/race/SleighOnGround.h"

namespace cars::race {

using engine::Mathf;
using Direction = SleighDirection::MovementDirrection;

void SleighMovement::Start() {
    _constantForce2D = GetComponent<engine::ConstantForce2D>();
    _rigidbody2D = GetComponent<engine::Rigidbody2D>();
    _sleighOnGround = GetComponent<SleighOnGround>();
    _sleighDrag = GetComponent<SleighDrag>();
    _sleighDirection = GetComponent<SleighDirection>();
}

void SleighMovement::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector3 p = engine::Input::mousePosition();
        UpdateAccelerateAndBreak({p.x, p.y});
    } else if (engine::Input::GetMouseButtonUp(0)) {
        ReleasePedals();
    }
}

void SleighMovement::UpdateAccelerateAndBreak(engine::Vector2 tap) {
    // The halving is done in integers, so a width of 1001 splits at 500; a tap exactly on the
    // split counts as left.
    const bool rightHalf = tap.x > static_cast<float>(engine::Screen::width() / 2);
    const SleighDirection* direction = _sleighDirection.get();
    const bool forward = !direction || direction->Direction() == Direction::forward;
    // Heading backward swaps the halves. One pedal is set and the other cleared, so both are never
    // down together after a tap.
    isAccelerate = forward ? rightHalf : !rightHalf;
    isBreak = !isAccelerate;
}

void SleighMovement::UpdateConstantForce() {
    engine::ConstantForce2D* force = _constantForce2D.get();
    const engine::Rigidbody2D* body = _rigidbody2D.get();
    if (!force || !body) return;
    const float dt = engine::Time::fixedDeltaTime();
    const float f = force->force.x;
    const float m = std::fabs(f);
    const SleighDirection* direction = _sleighDirection.get();
    const float ahead = !direction || direction->Direction() == Direction::forward ? 1.0f : -1.0f;
    const float speed = std::fabs(body->velocity().x);
    if (isBreak) {
        // The ramp works on the size of the force and the sign is added afterwards, so switching
        // pedals reverses the push at once but keeps its strength. From 0 with a limit of 20 and a
        // step of 0.02, the force is 0.4, then 0.792.
        force->force = speed < kStopSpeed ? engine::Vector2{} : engine::Vector2{Mathf::Lerp(m, _maxForce, dt) * -ahead, 0};
    } else if (isAccelerate) {
        // At top speed the force is dropped entirely, so the ramp starts from zero again once the
        // sleigh slows.
        force->force = speed >= _maxSpeed ? engine::Vector2{} : engine::Vector2{Mathf::Lerp(m, _maxForce, dt) * ahead, 0};
    } else {
        const float s = f > 0 ? 1.0f : -1.0f;
        // Coasting keeps the sign and shrinks the size: with a step of 0.02, a force of 10 becomes
        // 9.8.
        force->force = {Mathf::Lerp(m * s, 0, dt), 0};
    }
}

void SleighMovement::FixRotation() {
    engine::Rigidbody2D* body = _rigidbody2D.get();
    if (!body) return;
    // Past the limit the angle is pinned, the spin stopped and an impulse given the opposite way,
    // so the sleigh tips back instead of resting on the limit.
    if (body->rotation() > _maxAngle) {
        body->SetRotation(_maxAngle);
        body->SetAngularVelocity(0);
        body->AddTorque(-_backwardTorqueForce, engine::ForceMode2D::Impulse);
    } else if (body->rotation() < -_maxAngle) {
        body->SetRotation(-_maxAngle);
        body->SetAngularVelocity(0);
        body->AddTorque(_backwardTorqueForce, engine::ForceMode2D::Impulse);
    }
    const SleighOnGround* ground = _sleighOnGround.get();
    const SleighDrag* drag = _sleighDrag.get();
    if ((ground && ground->IsOnGround()) || (drag && drag->IsDragging())) return;
    body->SetRotation(Mathf::Lerp(body->rotation(), 0, 2 * engine::Time::fixedDeltaTime()));
}

void SleighMovement::FixedUpdate() {
    UpdateConstantForce();
    SleighDirection::canUpdateDirection = !isBreak;
    FixRotation();
}

} // namespace cars::race

/*
 * Drives the car through a loop in three steps, published by name in the method table: EnterLoop,
 * ChangeCollider, ExitLoop. Entering disables the car's own component and enables the first
 * collider, the change swaps to the second, and leaving hands the car back. _inLoop links entry to
 * exit, and the camera coroutine runs between them.
 */
#include "src/cars/track/LoopScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Camera.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/track/DragableObjects.h"
#include "src/cars/track/RaceGate.h"
#include "src/shell/sounds/Sound.h"

namespace cars::track {

void LoopScript::Start() {
    _camera = engine::Camera::main();
    _car = core::CarWheel::instance;
    _heroSound = GetComponent<Sound>();
}

void LoopScript::EnterLoop() {
    if (!PropsLive()) return;
    engine::Collider2D* first = firstPc.get();
    core::CarWheel* car = _car.get();
    engine::Rigidbody2D* body = car ? car->rb2d.get() : nullptr;
    // An enabled first collider means the ride has already begun, so a repeated enter event
    // changes nothing.
    if (!body || (first && first->enabled())) return;
    if (const DragableObjects* drag = DragableObjects::instance.get(); drag && drag->isDragging) return;
    // A car rolling backwards or held by a drag is not captured.
    if (body->velocity().x < 0 || car->IsDragging()) return;
    _inLoop = true;
    car->StopDragCar();
    for (const auto& joint : car->wheels)
        if (engine::WheelJoint2D* j = joint.get()) j->SetUseMotor(false);
    car->WheelParticleControl(0, 0, core::DriveUnit::AllWheelDrive);
    car->accelerate = true;
    car->breaks = false;
    // Motors, particles and pedal flags are set before the component is disabled, so they hold for
    // the whole ride until ExitLoop enables it again.
    car->SetEnabled(false);
    if (first) first->SetEnabled(true);
    if (engine::Collider2D* second = secondPc.get()) second->SetEnabled(false);
    body->MoveRotation(0);
    // At 3 the car is stopped and launched by the fixed impulse, which makes the push independent
    // of the entry speed; at 5 or more it keeps its own velocity.
    if (body->velocity().x < kKeepSpeed) {
        // Too slow to make it round on its own.
        body->SetVelocity({0, 0});
        body->AddForce({50, -100}, engine::ForceMode2D::Impulse);
    }
    // An earlier follower is stopped first, otherwise two coroutines would pull the camera at
    // once.
    StopCoroutine(_clampCamera);
    _clampCamera = StartCoroutine(ClampCamera());
}

engine::Routine LoopScript::ClampCamera() {
    while (true) {
        // Waiting at the top keeps the endless loop from spinning when the camera or car is gone,
        // since continue comes back here.
        co_yield engine::WaitForFixedUpdate{};
        engine::Camera* camera = _camera.get();
        const core::CarWheel* car = _car.get();
        if (!camera || !car) continue;
        const engine::Vector3 at = car->transform()->position();
        engine::Transform* view = camera->transform();
        // Each step covers a share of the remaining gap: with a 0.02 s step the share is 0.02 * 4
        // = 0.08, so the camera eases in instead of jumping.
        view->SetPosition(engine::Vector3::Lerp(view->position(), {at.x, at.y, kCameraDistance},
                                                engine::Time::fixedDeltaTime() * kCameraFollow));
    }
}

void LoopScript::ChangeCollider() {
    engine::Collider2D* first = firstPc.get();
    // Acts only while the first collider is on, so a repeated event or one without an entry leaves
    // both colliders alone.
    if (!first || !first->enabled()) return;
    first->SetEnabled(false);
    if (engine::Collider2D* second = secondPc.get()) second->SetEnabled(true);
}

void LoopScript::ExitLoop() {
    // Without this check an exit event with no matching entry would enable the car and release its
    // accelerator.
    if (!_inLoop) return;
    if (engine::Collider2D* second = secondPc.get()) second->SetEnabled(false);
    if (core::CarWheel* car = _car.get()) {
        car->SetEnabled(true);
        car->accelerate = false;
        // The body has turned a full circle; what later turns it back upright (the finish's
        // auto-pilot) would otherwise spin it round the whole turn backwards.
        if (engine::Rigidbody2D* body = car->rb2d.get()) body->SetRotation(std::remainder(body->rotation(), 360.0f));
    }
    _inLoop = false;
    StopCoroutine(_clampCamera);
    _clampCamera = {};
}

void LoopScript::PlayHeroSound() {
    const core::CarWheel* car = _car.get();
    Sound* sound = _heroSound.get();
    if (!car || !sound) return;
    // This is a quaternion component, not degrees: for a turn in the plane it is the sine of half
    // the angle, so 0.2 is a tilt of about 23 degrees either way.
    if (std::fabs(car->transform()->rotation().z) >= kTiltedCar) sound->PlaySoundClip(engine::Random::Range(0, 2));
}

const engine::MethodTable* LoopScript::methodTable() const {
    // Built once on first use, starting from the base class's entries so that inherited names
    // still resolve.
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("EnterLoop", &LoopScript::EnterLoop)
                                                 .Add("ChangeCollider", &LoopScript::ChangeCollider)
                                                 .Add("ExitLoop", &LoopScript::ExitLoop)
                                                 .Add("PlayHeroSound", &LoopScript::PlayHeroSound);
    return &table;
}

} // namespace cars::track

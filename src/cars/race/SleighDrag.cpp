/*
 * Carries the sleigh by a joint whose target chases the finger. The pointer handlers only store
 * the latest screen position and swap control between the drive and the joint; FixedUpdate does
 * the moving, so the physics sees one target change per step. OnBeginDrag and OnEndDrag are a
 * pair: the first turns the drive off and the joint on, the second reverses both.
 */
#include "src/cars/race/SleighDrag.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "src/cars/race/SleighMovement.h"
#include "src/cars/race/SleighOnGround.h"

namespace cars::race {

using engine::Mathf;

void SleighDrag::Awake() {
    _targetJoint = gameObject()->AddComponent<engine::TargetJoint2D>();
    _targetJoint->SetAutoConfigureTarget(false);
    // The joint stays off until a drag begins, or it would pull the sleigh towards a target nobody
    // has set.
    _targetJoint->SetEnabled(false);
}

void SleighDrag::Start() {
    _camera = engine::Camera::main();
    _sleighMovment = GetComponent<SleighMovement>();
    _sleightOnGround = GetComponent<SleighOnGround>();
    _rigidbody2D = GetComponent<engine::Rigidbody2D>();
}

engine::Vector2 SleighDrag::ScreenPointToWoldOnPlane(engine::Vector2 screen) const {
    const engine::Camera* camera = _camera.get();
    if (!camera) return screen;
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    const engine::Plane plane({0, 0, 1}, engine::Vector3(0, 0, camera->nearClipPlane));
    float enter = 0;
    // A ray that misses the plane falls back to its own origin, so the caller still gets a usable
    // point.
    const engine::Vector3 hit = plane.Raycast(ray, enter) ? ray.GetPoint(enter) : ray.origin;
    return {hit.x, hit.y};
}

void SleighDrag::OnBeginDrag(engine::PointerEventData& data) {
    engine::Rigidbody2D* body = _rigidbody2D.get();
    engine::TargetJoint2D* joint = _targetJoint.get();
    if (!body || !joint) return;
    isDragging = true;
    _pointer = data.position;
    if (SleighMovement* movement = _sleighMovment.get()) {
        movement->SetEnabled(false);
        // A pedal left pressed would take effect again as soon as OnEndDrag re-enables the drive.
        movement->ReleasePedals();
    }
    body->SetAngularVelocity(0);
    body->SetVelocity({});
    // Drops whole turns before FixedUpdate clamps to a quarter turn: 365 becomes 5, whereas the
    // clamp alone would throw it to 90.
    body->SetRotation(std::fmod(body->rotation(), 360.0f));
    // Starting at the body's own position keeps the joint from jerking it towards the target of an
    // earlier drag.
    joint->SetTarget(body->position());
    joint->SetEnabled(true);
}

void SleighDrag::OnDrag(engine::PointerEventData& data) { _pointer = data.position; }

void SleighDrag::FixedUpdate() {
    engine::Rigidbody2D* body = _rigidbody2D.get();
    engine::TargetJoint2D* joint = _targetJoint.get();
    if (!isDragging || !body || !joint) return;
    _currentDragPosition = ScreenPointToWoldOnPlane(_pointer);
    // Covers a tenth of the remaining way each step: a finger 10 units off is 9 off after one step
    // and 8.1 after two.
    joint->SetTarget(engine::Vector2::Lerp(joint->target(), _currentDragPosition, 0.1f));
    body->SetRotation(Mathf::Clamp(body->rotation(), -90.0f, 90.0f));
    const SleighOnGround* ground = _sleightOnGround.get();
    if (!ground || !ground->IsOnGround()) {
        body->SetAngularVelocity(0);
        body->SetRotation(Mathf::Lerp(body->rotation(), 0, engine::Time::fixedDeltaTime()));
    }
}

void SleighDrag::OnEndDrag(engine::PointerEventData&) {
    isDragging = false;
    if (engine::Rigidbody2D* body = _rigidbody2D.get()) {
        body->SetAngularVelocity(0);
        body->SetIsKinematic(false);
    }
    if (engine::TargetJoint2D* joint = _targetJoint.get()) {
        joint->SetEnabled(false);
        joint->SetTarget({});
    }
    if (SleighMovement* movement = _sleighMovment.get()) movement->SetEnabled(true);
}

} // namespace cars::race

/*
 * Polls the pointer each frame and turns a press on a tagged physics object into a drag. TryPickUp
 * hangs the object on a new target joint, Update moves the joint's target while isDragging holds,
 * and DisableDragging destroys the joint on release, at the finish or when the component is
 * disabled. The drag also drives the car's isInteractive flag: pick-up clears it and
 * DisableDragging sets it, so the two must stay paired.
 */
#include "src/cars/track/DragableObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Camera.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/track/RaceGate.h"

namespace cars::track {

namespace {

// The first finger, else the mouse: the pointer the child plays with.
bool PointerPressed() {
    // Any touch on the screen takes the mouse out of play, and only touch 0 is read.
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
    return engine::Input::GetMouseButtonDown(0);
}

bool PointerReleased() {
    if (engine::Input::touchCount() > 0) {
        const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
        // Canceled means the system took the touch away; it must end the drag too, or the object
        // would stay on its joint.
        return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
    }
    return engine::Input::GetMouseButtonUp(0);
}

engine::Vector2 PointerScreenPosition() {
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(0).position;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    return {mouse.x, mouse.y};
}

} // namespace

void DragableObjects::OnEnable() { race::EndOfRace::disableComponents.Add(this, &DragableObjects::OnFinish); }

void DragableObjects::OnDisable() {
    race::EndOfRace::disableComponents.Remove(this, &DragableObjects::OnFinish);
    // A drag must not outlive the component: the car would stay deaf to touches.
    if (isDragging) DisableDragging();
}

void DragableObjects::Start() {
    // The first component to start keeps the slot; a later one leaves it alone while it is filled.
    if (!instance) instance = this;
}

void DragableObjects::OnFinish() {
    DisableDragging();
    // isDragging is already false here, so OnDisable does not release a second time.
    SetEnabled(false);
}

engine::Vector2 DragableObjects::touchWorldPosition() const {
    const engine::Vector2 screen = PointerScreenPosition();
    engine::Camera* camera = engine::Camera::main();
    // Without a camera the position is passed on unconverted, in screen units.
    if (!camera) return screen;
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    const engine::Plane plane({0, 0, -1}, engine::Vector3(0, 0, 0));
    float enter = 0;
    const engine::Vector3 at = plane.Raycast(ray, enter) ? ray.GetPoint(enter) : ray.origin;
    return {at.x, at.y};
}

void DragableObjects::Update() {
    if (PointerPressed() && !isDragging) TryPickUp();
    // Checked after the press, so a click that begins and ends within one frame picks up and lets
    // go at once.
    if (PointerReleased()) {
        if (isDragging) DisableDragging();
        return;
    }
    if (engine::TargetJoint2D* joint = _targetJoint2D.get(); joint && isDragging) joint->SetTarget(touchWorldPosition());
}

void DragableObjects::TryPickUp() {
    if (!PropsLive()) return;
    const engine::Vector2 point = touchWorldPosition();
    // The first hit with both the tag and a body is taken, so of several overlapping objects just
    // one is dragged.
    for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll(point)) {
        engine::GameObject* object = hit->gameObject();
        if (!object->CompareTag(kDragableTag)) continue;
        engine::Rigidbody2D* body = object->GetComponent<engine::Rigidbody2D>();
        if (!body) continue;
        // Continuous detection keeps a quickly pulled object from passing through thin colliders.
        // The mode stays set after release.
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
        auto* joint = object->AddComponent<engine::TargetJoint2D>();
        joint->SetFrequency(kJointFrequency);
        joint->SetTarget(point);
        _targetJoint2D = joint;
        const engine::Vector3 was = object->transform()->position();
        // The object jumps to the finger but keeps its depth: one at (4, 2, 5) grabbed at (4.5,
        // 2.5) moves to (4.5, 2.5, 5).
        object->transform()->SetPosition({point.x, point.y, was.z});
        if (core::CarWheel* car = core::CarWheel::instance.get()) car->isInteractive = false;
        isDragging = true;
        return;
    }
}

// OnFinish calls this even when nothing hangs; there is then no joint to destroy and the car is
// simply made interactive.
void DragableObjects::DisableDragging() {
    if (core::CarWheel* car = core::CarWheel::instance.get()) car->isInteractive = true;
    isDragging = false;
    if (engine::TargetJoint2D* joint = _targetJoint2D.get()) engine::Object::Destroy(joint);
    _targetJoint2D = nullptr;
}

} // namespace cars::track

/*
 * Pushes the player's car upwards when a car-tagged or jump-layer object touches the pad.
 * OnTriggerEnter2D does the whole jump and ends by disarming its own collider; SwitchOnCollider
 * and ResetParametr undo its two lasting effects and are registered by name in methodTable. Start
 * has to fetch the components first.
 */
#include "src/cars/track/Trampline.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/track/RaceGate.h"
#include "src/shell/sounds/Sound.h"

namespace cars::track {

void Trampline::Start() {
    _animator = GetComponent<engine::Animator>();
    _collider = GetComponent<engine::Collider2D>();
}

void Trampline::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    // Body and wheels can touch the pad in the same step; only the first contact jumps.
    if (!other || (_collider && !_collider->enabled())) return;
    const engine::GameObject* hit = other->gameObject();
    if (!hit->CompareTag("Car") && hit->layer != kJumpLayer) return;
    core::CarWheel* car = core::CarWheel::instance.get();
    // The impulse goes to the body of the shared CarWheel instance, whichever part of the car made
    // the contact. Without an instance or a body the pad still plays and disarms.
    if (engine::Rigidbody2D* body = car ? car->rb2d.get() : nullptr) body->AddForce({0, force}, engine::ForceMode2D::Impulse);
    engine::Animator* animator = _animator.get();
    if (isRebindAnimation && animator) animator->Rebind();
    if (engine::Collider2D* own = _collider.get()) own->SetEnabled(false);
    if (Sound* sound = GetComponent<Sound>()) sound->PlaySound();
    // The flag stays true until ResetParametr clears it.
    if (!parametr.empty() && animator) animator->SetBool(parametr, true);
}

void Trampline::ResetParametr() {
    if (engine::Animator* animator = _animator.get(); animator && !parametr.empty()) animator->SetBool(parametr, false);
}

void Trampline::SwitchOnCollider() {
    if (engine::Collider2D* own = _collider.get()) own->SetEnabled(true);
}

const engine::MethodTable* Trampline::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("ResetParametr", &Trampline::ResetParametr)
                                                 .Add("SwitchOnCollider", &Trampline::SwitchOnCollider);
    return &table;
}

} // namespace cars::track

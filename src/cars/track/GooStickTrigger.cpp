/*
 * Reports a touch by a matching object through OnEnter and leaves the sticking itself to the
 * listeners. Two saved places are kept: Awake records the original one for ResetTrigger, while
 * Init can refresh a second one, used by ResetParent and MoveToLastPosition.
 */
#include "src/cars/track/GooStickTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "src/cars/track/RaceGate.h"

namespace cars::track {

std::string_view StickTargetName(StickToObjects target) {
    switch (target) {
    case StickToObjects::FrontWheel: return "FrontWheel";
    case StickToObjects::MiddleFrontWheel: return "MiddleFrontWheel";
    case StickToObjects::MiddleRearWheel: return "MiddleRearWheel";
    case StickToObjects::RearWheel: return "RearWheel";
    case StickToObjects::Road: return "Road";
    }
    return {};
}

void GooStickTrigger::SetIsActive(bool value) {
    _isActive = value;
    // Flag and collider change together, so an inactive end also stops producing trigger contacts.
    if (engine::Collider2D* c = _collider.get()) c->SetEnabled(value);
}

void GooStickTrigger::Awake() {
    if (!_collider) _collider = GetComponent<engine::Collider2D>();
    Init();
    // Pushes the flag's starting value into the collider, which may have been set differently.
    SetIsActive(_isActive);
    _originParent = transform()->parent();
    _originLocalPosition = transform()->localPosition();
    _originIsActive = _isActive;
    _originTargetStickObject = _targetStickObject;
}

void GooStickTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!other) return;
    // Names may go on after the target ("RearWheel2"), so only the beginning counts.
    if (other->gameObject()->name.starts_with(StickTargetName(_targetStickObject))) OnEnter.Raise(transform(), other);
}

void GooStickTrigger::Init() {
    _tempParent = transform()->parent();
    _tempLocalPosition = transform()->localPosition();
}

void GooStickTrigger::ResetParent() {
    // MoveToLastPosition aims at a position local to this parent, so the parent has to be back
    // before that move makes sense.
    transform()->SetParent(_tempParent.get());
    ShowParticle();
}

void GooStickTrigger::ResetTrigger() {
    // The parent goes first because the saved position is relative to it.
    transform()->SetParent(_originParent.get());
    transform()->SetLocalPosition(_originLocalPosition);
    SetIsActive(_originIsActive);
    _targetStickObject = _originTargetStickObject;
}

void GooStickTrigger::MoveToLastPosition(std::function<void()> onComplete, float time) {
    engine::tween::LocalMove(transform(), _tempLocalPosition, time).OnComplete(this, [done = std::move(onComplete)] {
        // Calling an empty std::function throws, so a caller that passes no callback is covered
        // here.
        if (done) done();
    });
}

void GooStickTrigger::ShowParticle() {
    const engine::ParticleSystem* burst = _unstickParticle.get();
    if (!burst) return;
    engine::GameObject* copy = engine::Instantiate(burst->gameObject(), transform()->position(), burst->transform()->rotation());
    // The copy is switched on explicitly, so the template burst can stay inactive in the scene.
    copy->SetActive(true);
}

} // namespace cars::track

/*
 * Car attachments driven mostly by scene events. For the box, the parachute and the fish, a track
 * load starts a coroutine that polls the car, and the garage stops it and puts the visible state
 * back to rest; each keeps one coroutine handle, so a repeated track load replaces the loop
 * instead of adding a second. The trolley only restores a saved pose when a garage load begins,
 * and the spinner works frame by frame without events.
 */
#include "src/cars/accessories/UpgradeBehaviours.h"

#include "src/cars/accessories/OwningCar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/race/EndOfRace.h"

namespace cars::accessories {

using core::CarScenesManager;
using core::CarWheel;
using race::EndOfRace;

namespace {

// Null when there is no car or the car has no body; the users of the result treat that as standing
// still.
engine::Rigidbody2D* CarBody(const engine::Component& part) {
    CarWheel* car = OwningCar(part);
    return car ? car->rb2d.get() : nullptr;
}

float HorizontalSpeed(const engine::Rigidbody2D* body) { return body ? std::fabs(body->velocity().x) : 0.0f; }

} // namespace

// ---- BoxShake ----

void BoxShake::Awake() {
    if (engine::ParticleSystem* p = particles.get()) {
        p->emission.SetRateOverTimeMultiplier(0);
        p->gameObject()->SetActive(false);
    }
    if (engine::Animator* a = anim.get()) a->SetEnabled(false);
}

void BoxShake::Start() { _carBody = CarBody(*this); }

void BoxShake::OnEnable() {
    CarScenesManager::onTrackLoaded.Add(this, &BoxShake::EnableBox);
    CarScenesManager::onGarageLoaded.Add(this, &BoxShake::DisableBox);
}

void BoxShake::OnDisable() { Unsubscribe(); }
void BoxShake::OnDestroy() { Unsubscribe(); }

// Reached from both OnDisable and OnDestroy, so removing the same handlers twice has to be
// harmless.
void BoxShake::Unsubscribe() {
    CarScenesManager::onTrackLoaded.Remove(this, &BoxShake::EnableBox);
    CarScenesManager::onGarageLoaded.Remove(this, &BoxShake::DisableBox);
}

// Half the falling speed, capped: a vy of -10 gives 5, -40 and faster give 20, and a rising car
// gives 0.
float BoxShake::RateFor(float vy) { return std::clamp(-0.5f * vy, 0.0f, kMaxRate); }

void BoxShake::EnableBox() {
    if (_spill) StopCoroutine(_spill);
    _spill = StartCoroutine(Spill());
}

void BoxShake::DisableBox() {
    if (_spill) StopCoroutine(_spill);
    _spill = {};
    // Nothing keeps spilling in the garage.
    SetRate(0);
}

void BoxShake::SetRate(float rate) {
    if (engine::ParticleSystem* p = particles.get()) p->emission.SetRateOverTimeMultiplier(rate);
}

engine::Routine BoxShake::Spill() {
    // Reads through the Ref on each call, so a body that goes away between frames counts as not
    // falling.
    auto vy = [this] {
        const engine::Rigidbody2D* body = _carBody.get();
        return body ? body->velocity().y : 0.0f;
    };
    for (;;) {
        if (vy() > -1) {
            SetRate(0);
            co_yield engine::WaitForEndOfFrame{};
        }
        fallOverTime = RateFor(vy());
        SetRate(fallOverTime);
        co_yield engine::WaitForEndOfFrame{};
    }
}

// ---- Parachute ----

void Parachute::OnEnable() {
    CarScenesManager::onTrackLoaded.Add(this, &Parachute::EnableParachute);
    CarScenesManager::onGarageLoaded.Add(this, &Parachute::DisableParachute);
}

void Parachute::OnDisable() { Unsubscribe(); }
void Parachute::OnDestroy() { Unsubscribe(); }

void Parachute::Unsubscribe() {
    CarScenesManager::onTrackLoaded.Remove(this, &Parachute::EnableParachute);
    CarScenesManager::onGarageLoaded.Remove(this, &Parachute::DisableParachute);
}

void Parachute::EnableParachute() {
    if (_parachute) StopCoroutine(_parachute);
    _parachute = StartCoroutine(Check());
}

void Parachute::DisableParachute() {
    if (_parachute) StopCoroutine(_parachute);
    _parachute = {};
    // Folded in the garage, whatever the last check on the track said.
    if (engine::Animator* a = animator.get()) a->SetBool(_isStop, false);
}

engine::Routine Parachute::Check() {
    for (;;) {
        const CarWheel* car = OwningCar(*this);
        // Braking at 14 opens the chute at the next check, at most 0.3 s later; slowing to 10 or
        // letting the brake go folds it again.
        const bool open = car && car->breaks && HorizontalSpeed(car->rb2d.get()) > kOpenSpeed;
        if (engine::Animator* a = animator.get()) a->SetBool(_isStop, open);
        co_yield engine::WaitForSeconds{kCheckTime};
    }
}

// ---- WaterCarScript ----

int WaterCarScript::IsMoving() {
    // The name is hashed once, on first use, and later calls reuse the id.
    static const int id = engine::Animator::StringToHash("IsMoving");
    return id;
}

void WaterCarScript::Start() { _carBody = CarBody(*this); }

void WaterCarScript::OnEnable() {
    CarScenesManager::onTrackLoaded.Add(this, &WaterCarScript::EnableAnimator);
    CarScenesManager::onGarageLoaded.Add(this, &WaterCarScript::DisableAnimator);
    EndOfRace::disableComponents.Add(this, &WaterCarScript::DisableAnimator);
}

void WaterCarScript::OnDisable() {
    CarScenesManager::onTrackLoaded.Remove(this, &WaterCarScript::EnableAnimator);
    CarScenesManager::onGarageLoaded.Remove(this, &WaterCarScript::DisableAnimator);
    EndOfRace::disableComponents.Remove(this, &WaterCarScript::DisableAnimator);
}

void WaterCarScript::EnableAnimator() {
    if (_animateFish) StopCoroutine(_animateFish);
    _animateFish = StartCoroutine(AnimateFish());
}

void WaterCarScript::DisableAnimator() {
    if (_animateFish) StopCoroutine(_animateFish);
    _animateFish = {};
    // The fish come to rest, rather than swimming on with the last value.
    if (engine::Animator* a = _animator.get()) a->SetBool(IsMoving(), false);
}

engine::Routine WaterCarScript::AnimateFish() {
    // The delay comes back with each track load, since EnableAnimator starts the coroutine from
    // the top.
    co_yield engine::WaitForSeconds{kStartDelay};
    for (;;) {
        const CarWheel* car = OwningCar(*this);
        // A dragged car counts as moving even at rest; otherwise its speed must exceed 2 in either
        // direction.
        const bool moving = HorizontalSpeed(_carBody.get()) > kMovingSpeed || (car && car->isDragging);
        if (engine::Animator* a = _animator.get()) a->SetBool(IsMoving(), moving);
        co_yield engine::WaitForSeconds{kCheckTime};
    }
}

// ---- TrolleyReset ----

void TrolleyReset::Start() {
    engine::Transform* t = transform();
    // Position and scale are taken relative to the parent but rotation in world space, so
    // ResetTrolley must write each back through the matching setter.
    _localPosition = t->localPosition();
    _rotation = t->rotation();
    _localScale = t->localScale();
    CarScenesManager::onGarageLoad.Add(this, &TrolleyReset::ResetTrolley);
    started_ = true;
}

void TrolleyReset::OnDestroy() {
    if (started_) CarScenesManager::onGarageLoad.Remove(this, &TrolleyReset::ResetTrolley);
}

void TrolleyReset::ResetTrolley() {
    engine::Transform* t = transform();
    t->SetLocalPosition(_localPosition);
    t->SetRotation(_rotation);
    t->SetLocalScale(_localScale);
}

// ---- SpinWheel ----

void SpinWheel::Start() { _carWheel = OwningCar(*this); }

void SpinWheel::Update() {
    const CarWheel* car = _carWheel.get();
    // A curSpeed of 500 adds 5 to the spin on each frame until it meets the limit; at 0 the spin
    // keeps its value, and a negative curSpeed slows it and then turns it the other way.
    _carAcceleration = car ? car->curSpeed / 100 : 0.0f;
    // The absolute value keeps the lower bound below the upper one, as std::clamp requires, even
    // when the field is set negative.
    const float limit = std::fabs(clamp);
    speedSpin = std::clamp(speedSpin + _carAcceleration, -limit, limit);
    transform()->Rotate({0, 0, speedSpin * engine::Time::deltaTime()});
}

} // namespace cars::accessories

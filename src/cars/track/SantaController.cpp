/*
 * Carries Santa through two modes, both run by coroutines. EnableSanta starts either the follow,
 * where MoveToPlayer moves him and SwitchAnimation limits the time, or the free flight of
 * MoveSanta. Both follow routines end in StopFollow, which frees the shared FollowPoint and tweens
 * him back to his starting height before MoveSanta takes over. Taps and car contacts go through
 * PlayRandomAnim, which sets the flags and multiplier that MoveSanta reads at each physics step.
 */
#include "src/cars/track/SantaController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/track/Followers.h"

namespace cars::track {

using engine::Vector3;

int SantaController::Tap() {
    static const int hash = engine::Animator::StringToHash("Tap");
    return hash;
}

int SantaController::Id() {
    static const int hash = engine::Animator::StringToHash("IdTap");
    return hash;
}

// With no car or no body the speed counts as 0, which is below kFollowSpeed, so a follow neither
// starts nor goes on.
float SantaController::CarSpeedX() {
    const core::CarWheel* car = core::CarWheel::instance.get();
    const engine::Rigidbody2D* body = car ? car->rb2d.get() : nullptr;
    return body ? body->velocity().x : 0;
}

void SantaController::OnEnable() { race::EndOfRace::disableComponents.Add(this, &SantaController::StopFollow); }

void SantaController::OnDisable() { race::EndOfRace::disableComponents.Remove(this, &SantaController::StopFollow); }

void SantaController::Start() {
    // StopFollow brings him back to this height, so it must be read before a follow moves him.
    _beginHeight = transform()->position().y;
    _minSpeed = speed;
    _santaAnimator = GetComponent<engine::Animator>();
}

void SantaController::EnableSanta() {
    // Woken again while he follows (the car's several colliders), he must not count himself as
    // the other Santa that holds the follow point.
    if (_following) return;
    FollowPoint* point = FollowPoint::Instance.get();
    if (point && point->isTaken) {
        gameObject()->SetActive(false);
        SetEnabled(false);
        return;
    }
    // He leaves his parent with his world pose kept, because both the follow and the flight place
    // him in world space.
    transform()->SetParent(nullptr, true);
    if (engine::Animator* animator = _santaAnimator.get()) animator->SetEnabled(true);
    // Without a follow point there is nothing to keep beside, so he flies on his own.
    if (point && point->followPoint && CarSpeedX() > kFollowSpeed) {
        _following = true;
        _followPlayer = StartCoroutine(MoveToPlayer());
        _switchAnim = StartCoroutine(SwitchAnimation());
    } else if (!_moveSanta.running()) {
        _moveSanta = StartCoroutine(MoveSanta());
    }
}

engine::Routine SantaController::MoveToPlayer() {
    // Claims the point, which makes EnableSanta switch off another Santa woken meanwhile;
    // StopFollow gives it back.
    if (FollowPoint* point = FollowPoint::Instance.get()) point->isTaken = true;
    while (CarSpeedX() > kFollowSpeed) {
        const FollowPoint* point = FollowPoint::Instance.get();
        const engine::Transform* target = point ? point->followPoint.get() : nullptr;
        if (!target) break;
        // Each step closes a fixed share of the remaining gap, so he glides in rather than
        // snapping: a 0.02 s step gives t = 0.03, or 3% of the gap.
        const float t = engine::Time::fixedDeltaTime() * 1.5f;
        transform()->SetPosition(Vector3::Lerp(transform()->position(), target->position(), t));
        co_yield engine::WaitForFixedUpdate{};
    }
    // This routine ends here by itself; the stop must not cancel it mid-step.
    _followPlayer = {};
    // The timer has to be stopped too: left running, it would fire the tap animation again at the
    // end of its 12 s.
    StopCoroutine(_switchAnim);
    StopFollow();
}

engine::Routine SantaController::SwitchAnimation() {
    if (engine::Animator* animator = _santaAnimator.get()) {
        animator->SetInteger(Id(), 0);
        animator->SetTrigger(Tap());
    }
    co_yield engine::WaitForSeconds{kMaxFollowTime};
    if (engine::Animator* animator = _santaAnimator.get()) {
        animator->SetInteger(Id(), 0);
        animator->SetTrigger(Tap());
    }
    StopFollow();
}

void SantaController::StopFollow() {
    if (!_following) return;
    _following = false;
    StopCoroutine(_followPlayer);
    _followPlayer = {};
    if (FollowPoint* point = FollowPoint::Instance.get()) point->isTaken = false;
    const Vector3 p = transform()->position();
    // At a car speed of 10 the goal lies 20 units ahead of him, reached in 3 s. MoveSanta is
    // started only when the tween is done.
    engine::tween::Move(transform(), {p.x + CarSpeedX() * 2, _beginHeight, 0}, kFlyOffTime)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(this, [this] {
            // A second MoveSanta would translate him twice per step and double his speed.
            if (!_moveSanta.running()) _moveSanta = StartCoroutine(MoveSanta());
        });
}

engine::Routine SantaController::MoveSanta() {
    for (;;) {
        const float dt = engine::Time::fixedDeltaTime();
        // The multiplier moves only while a tap is active, toward maxSpeed or, at double rate,
        // toward _minSpeed - 1. From 1 with maxSpeed 20 and a 0.02 s step it becomes 1 + 19 * 0.02
        // = 1.38. Without a tap it holds its last value.
        if (_isPlayOnTap) {
            _multiplier = _accelerate ? engine::Mathf::Lerp(_multiplier, maxSpeed, dt)
                                      : engine::Mathf::Lerp(_multiplier, _minSpeed - 1, 2 * dt);
        }
        _moveTarget = {speed * _multiplier, 0};
        transform()->Translate(Vector3(_moveTarget.x, _moveTarget.y, 0) * dt, engine::Transform::Space::World);
        co_yield engine::WaitForFixedUpdate{};
    }
}

// _isPlayOnTap acts as a latch: further taps and touches are ignored until DisablePlay clears it.
// A roll of 0 also restarts the multiplier at 1 and speeds him up; other rolls leave _accelerate
// as it was.
void SantaController::PlayRandomAnim() {
    if (_isPlayOnTap) return;
    _randomValue = engine::Random::Range(0, 2);
    if (engine::Animator* animator = _santaAnimator.get()) {
        animator->SetInteger(Id(), _randomValue);
        animator->SetTrigger(Tap());
    }
    if (_randomValue == 0) {
        _accelerate = true;
        _multiplier = 1;
    }
    _isPlayOnTap = true;
}

void SantaController::MoveOnTapFast() {
    _accelerate = true;
    _multiplier = 1;
}

void SantaController::Slow() { _accelerate = false; }

void SantaController::DisablePlay() { _isPlayOnTap = false; }

void SantaController::OnPointerClick(engine::PointerEventData&) { PlayRandomAnim(); }

void SantaController::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (collision.tag() == "Car") PlayRandomAnim();
}

void SantaController::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->gameObject()->tag == "Car") PlayRandomAnim();
}

const engine::MethodTable* SantaController::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("EnableSanta", &SantaController::EnableSanta)
                                                 .Add("MoveOnTapFast", &SantaController::MoveOnTapFast)
                                                 .Add("Slow", &SantaController::Slow)
                                                 .Add("DisablePlay", &SantaController::DisablePlay)
                                                 .Add("PlayRandomAnim", &SantaController::PlayRandomAnim)
                                                 .Add("StopFollow", &SantaController::StopFollow);
    return &table;
}

} // namespace cars::track

/*
 * Gives each prop its own reaction to a trigger contact, through particles, sounds, tweens or an
 * animator. The enter handlers first ask PropsLive() and do nothing when it is false. The exit
 * handlers skip that question, so a lean or an animator bool is still undone when the car leaves.
 * Props that react to direction take it from the sign of the horizontal speed.
 */
#include "src/cars/track/ContactProps.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/track/RaceGate.h"
#include "src/shell/sounds/Sound.h"

namespace cars::track {

namespace {
constexpr float kStanding = 0.01f;

bool IsCar(const engine::Collider2D* other) { return other && other->gameObject()->CompareTag("Car"); }

// Returns 0 when there is no car or it has no body, which callers treat like a standing car.
float CarSpeedX() {
    const core::CarWheel* car = core::CarWheel::instance.get();
    const engine::Rigidbody2D* body = car ? car->rb2d.get() : nullptr;
    return body ? body->velocity().x : 0;
}
} // namespace

void GiftExploding::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!other) return;
    const engine::GameObject* hit = other->gameObject();
    // A wheel counts by its name, so a part without the "Car" tag can still burst the gift.
    if (!hit->CompareTag("Car") && hit->name.find("Wheel") == std::string::npos) return;
    const engine::Rigidbody2D* body = other->attachedRigidbody();
    const float vx = body ? body->velocity().x : 0;
    // Only the direction matters, not the speed: vx = -5 gives a force of -0.7, vx = 5 gives 0.7,
    // and a standing body gives 0.
    const float sign = vx > 0 ? 1.0f : (vx < 0 ? -1.0f : 0.0f);
    if (engine::ParticleSystem* burst = explode.get()) {
        burst->forceOverLifetime.x = engine::MinMaxCurve(kBurstForce * sign);
        burst->forceOverLifetime.enabled = true;
        burst->Play();
    }
    if (engine::AudioSource* sound = soundFX.get()) sound->Play();
    gameObject()->SetActive(false);
}

void ConesFirework::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!IsCar(other)) return;
    for (const auto& firework : {ConeFirework, ConeFirework1, ConeFirework2, ConeFirework3})
        if (engine::ParticleSystem* p = firework.get()) p->Play();
    if (engine::AudioSource* sound = ConeSound.get()) sound->Play();
}

void AnimationObjectOnDetect::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    // While isAnimation is set, another car collider entering does not restart the lean; the exit
    // handler clears it.
    if (!IsCar(other) || isAnimation) return;
    isAnimation = true;
    const float vx = CarSpeedX();
    if (vx == 0) return;
    // Stops a return to upright that may still be running, so two tweens do not write the same
    // rotation. The lean is then 10 degrees about z for a car moving right, -10 for one moving
    // left.
    engine::tween::KillTweensOf(transform());
    engine::tween::Rotate(transform(), {0, 0, vx > 0 ? kLean : -kLean}, _time).SetEase(engine::Ease::OutElastic);
}

void AnimationObjectOnDetect::OnTriggerExit2D(engine::Collider2D* other) {
    if (!IsCar(other)) return;
    engine::tween::KillTweensOf(transform());
    engine::tween::Rotate(transform(), {0, 0, 0}, kBackSeconds).SetEase(engine::Ease::OutBack);
    isAnimation = false;
}

void CurveFlags::Awake() { _animator = GetComponent<engine::Animator>(); }

void CurveFlags::Write(float v) {
    if (engine::Animator* animator = _animator.get()) animator->SetFloat(parametrName, v);
}

void CurveFlags::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!IsCar(other)) return;
    const float vx = CarSpeedX();
    // 1 and 0 are the two ends of the parameter and 0.5 is its rest. Speeds from -0.01 to 0.01
    // swing nothing, but the sound still plays.
    if (vx > kStanding) AnimateObject(1);
    else if (vx < -kStanding) AnimateObject(0);
    if (Sound* sound = GetComponent<Sound>()) sound->PlaySound();
}

// Swings the parameter from rest to the given end and then back. For value 1 it runs from 0.5 to 1
// in 0.3 seconds, then returns to 0.5 over a random two to three seconds. Each call starts at 0.5,
// wherever the last swing had got to.
void CurveFlags::AnimateObject(float value) {
    _tween.Kill();
    // Shared, because the getter and setter both use it after this function has returned.
    auto current = std::make_shared<float>(kRest);
    _tween = engine::tween::To<float>(
                 this, [current] { return *current; },
                 [this, current](float v) {
                     *current = v;
                     Write(v);
                 },
                 value, kSwingSeconds)
                 .SetEase(engine::Ease::Linear)
                 .OnComplete(this, [this, value] {
                     auto back = std::make_shared<float>(value);
                     // Stored in the same _tween, so a new hit or swing can kill the return as
                     // well as the first part.
                     _tween = engine::tween::To<float>(
                                  this, [back] { return *back; },
                                  [this, back](float v) {
                                      *back = v;
                                      Write(v);
                                  },
                                  kRest, engine::Random::Range(2.0f, 3.0f))
                                  .SetEase(engine::Ease::InOutFlash, amplitude, 1);
                 });
}

void Mole::Awake() {
    _animator = GetComponent<engine::Animator>();
    _audio = GetComponent<engine::AudioSource>();
}

void Mole::OnDisable() {
    if (engine::Animator* animator = _animator.get()) animator->SetEnabled(false);
}

void Mole::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    engine::Animator* animator = _animator.get();
    if (!IsCar(other) || !animator) return;
    // A disabled animator counts as ready, which lets the first contact through. Once it is
    // enabled, a new contact works only when the mole is back in the "MoleInHole" state.
    if (animator->enabled() && !animator->GetCurrentAnimatorStateInfo(0).IsName("MoleInHole")) return;
    animator->SetEnabled(true);
    animator->Play("Mole");
    if (engine::AudioSource* audio = _audio.get()) audio->Play();
}

// Chooses one of three modes. Play-once wins and keeps the animator off until contact; otherwise a
// parameter name selects the bool mode; with neither, the component switches itself off.
void OnColliderPlayAnimation::Awake() {
    _animator = GetComponent<engine::Animator>();
    engine::Animator* animator = _animator.get();
    if (!animator) {
        SetEnabled(false);
        return;
    }
    if (isPlayOnce) {
        animator->SetEnabled(false);
        return;
    }
    if (boolParameterValue.empty()) SetEnabled(false);
    else _isParameter = true;
}

void OnColliderPlayAnimation::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    engine::Animator* animator = _animator.get();
    if (!IsCar(other) || !animator) return;
    animator->SetEnabled(true);
    if (_isParameter) {
        animator->SetBool(boolParameterValue, true);
    } else if (isPlayOnce) {
        // Turning off its own collider keeps a later pass from triggering it again.
        if (auto* own = GetComponent<engine::Collider2D>()) own->SetEnabled(false);
    }
}

void OnColliderPlayAnimation::OnTriggerExit2D(engine::Collider2D* other) {
    engine::Animator* animator = _animator.get();
    // Only the bool mode has something to undo on leaving; boolParameterValue is the parameter's
    // name, not its value.
    if (IsCar(other) && animator && _isParameter) animator->SetBool(boolParameterValue, false);
}

void AnimatorEnable::Start() {
    // Writes the switch both ways, so an animator that was on is turned off in other scenes.
    if (engine::Animator* a = animator.get()) a->SetEnabled(engine::SceneManager::GetActiveScene().name() == "City");
}

} // namespace cars::track

/*
 * Each prop filters contacts down to wheels, asks the race gate, then acts on the one shared car
 * rather than on the touched object. The shout and the rattle are limited by time, while the
 * downward push repeats with every trigger callback.
 */
#include "src/cars/track/RoughRoad.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/core/HeroSound.h"
#include "src/cars/track/RaceGate.h"
#include "src/shell/sounds/Sound.h"

namespace cars::track {

namespace {
// Matches the word anywhere in the name, so both "RearWheel" and "RearWheel2" pass; a null object
// does not.
bool IsWheel(const engine::GameObject* object) { return object && object->name.find("Wheel") != std::string::npos; }

engine::Rigidbody2D* CarBody() {
    const core::CarWheel* car = core::CarWheel::instance.get();
    return car ? car->rb2d.get() : nullptr;
}
} // namespace

void JumpingPlatform::OnCollisionExit2D(engine::Collision2D& collision) {
    if (IsWheel(collision.gameObject())) WheelLeft();
}

void JumpingPlatform::WheelLeft() {
    if (!PropsLive()) return;
    const core::CarWheel* car = core::CarWheel::instance.get();
    const engine::Rigidbody2D* body = CarBody();
    // A body can only come from an existing car, so testing it first also protects the
    // car->IsDragging() call at the end.
    if (!body || engine::Time::time() - timePlayed < delay || car->IsDragging()) return;
    if (std::fabs(body->velocity().x) < kShoutSpeed) return;
    const core::HeroAnimation* hero = car->heroAnimation.get();
    if (core::HeroSound* voice = hero ? hero->heroSound.get() : nullptr) voice->PlaySoundClip(kShoutClip);
    // With timePlayed starting at 0 and a delay of 2, no shout comes before the clock reaches 2
    // seconds.
    timePlayed = engine::Time::time();
}

void OffRoad::OnTriggerStay2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!other || !IsWheel(other->gameObject())) return;
    engine::Rigidbody2D* body = CarBody();
    if (!body) return;
    // Applied per callback, so two wheels reported in the same step push with -400 in total.
    body->AddForce({0, forceDown}, engine::ForceMode2D::Force);
    // The instance is used without a check because CarBody has just found a body through it.
    if (std::fabs(body->velocity().x) > kShakeSpeed)
        if (core::HeroAnimation* hero = core::CarWheel::instance->heroAnimation.get()) hero->PlayBadRoad();
}

void OffRoadSound::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (IsWheel(collision.gameObject())) WheelHit();
}

void OffRoadSound::WheelHit() {
    if (!PropsLive()) return;
    const float now = engine::Time::time();
    // The value -1 marks that nothing has played yet, so the first hit sounds at once even when
    // the clock is below the delay.
    if (_time != -1 && now - _time < delay) return;
    _i = engine::Random::Range(0, 2);
    if (Sound* sound = GetComponent<Sound>()) sound->PlaySoundClip(_i);
    _time = now;
}

} // namespace cars::track

#include "src/cars/track/SpeedUps.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/track/RaceGate.h"
#include "src/shell/sounds/Sound.h"

namespace cars::track {

void SpeedUps::Awake() { _sound = GetComponent<Sound>(); }

void SpeedUps::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!other || !other->gameObject()->CompareTag("Car")) return;
    core::CarWheel* car = core::CarWheel::instance.get();
    engine::Rigidbody2D* body = car ? car->rb2d.get() : nullptr;
    if (!body || body->velocity().x < 0) return; // rolling backward: no push, no cheer
    // One step's worth of force rather than an impulse, so heavier cars gain less.
    body->AddForce({force, 0}, engine::ForceMode2D::Force);
    if (Sound* sound = _sound.get()) sound->PlaySound();
    if (core::HeroAnimation* hero = car->heroAnimation.get()) hero->PlayOnSpeedUp();
}

} // namespace cars::track

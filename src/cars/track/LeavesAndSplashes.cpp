/*
 * Both props run the same chain while a collider stays inside their trigger: the race gate, the
 * speed of the wheel's car, then the time since the last burst. Passing all three plays the effect
 * and restarts the wait.
 */
#include "src/cars/track/LeavesAndSplashes.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/track/RaceGate.h"

namespace cars::track {

namespace {
// The horizontal speed of the car carrying this wheel; negative when `other` is no wheel.
float WheelCarSpeed(const engine::Collider2D* other) {
    // The negative result lies below both speed thresholds, so one comparison in the callers turns
    // away strangers and slow cars alike.
    if (!other || other->gameObject()->name.find("Wheel") == std::string::npos) return -1;
    // The body is looked for only on the wheel's direct parent; a wheel nested deeper counts as no
    // wheel.
    const engine::Transform* holder = other->transform()->parent();
    const auto* body = holder ? holder->GetComponent<engine::Rigidbody2D>() : nullptr;
    return body ? std::fabs(body->velocity().x) : -1;
}
} // namespace

void TreeLeafFall::OnTriggerStay2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (WheelCarSpeed(other) < kLeavesSpeed) return;
    const float now = engine::Time::time();
    if (now - lastGen < delay) return;
    if (engine::ParticleSystem* leaves = leaf.get()) {
        leaves->transform()->SetPosition(transform()->position() + offset);
        leaves->Play();
    }
    // With a delay of 1, a burst at 12.0 blocks further ones until 13.0, however many wheels stay
    // inside.
    lastGen = now;
}

void WaterParticles::OnTriggerStay2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (WheelCarSpeed(other) < kSplashSpeed) return;
    const float now = engine::Time::time();
    if (now - lastSplash < particleDelay) return;
    if (engine::ParticleSystem* drops = splash.get()) {
        drops->main.startColor = color;
        // Water splashes at the wheel, whereas leaves fall from the tree's own position.
        drops->transform()->SetPosition(other->transform()->position() + offset);
        drops->Play();
    }
    if (engine::AudioSource* sound = soundFX.get()) {
        sound->SetPitch(engine::Random::Range(0.6f, 1.8f));
        sound->Play();
    }
    lastSplash = now;
}

} // namespace cars::track

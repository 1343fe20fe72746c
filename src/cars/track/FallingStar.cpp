/*
 * Sends a star on a single flight when the car enters its trigger. Start hides the picture and
 * fetches the parts, the trigger picks the side and starts one linear move, and the move's
 * callbacks show the star with trail and sound at take-off and shrink it with a burst on landing.
 * The flight uses the duration and references that Start has set.
 */
#include "src/cars/track/FallingStar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "src/cars/core/CarView.h"
#include "src/cars/track/RaceGate.h"
#include "src/shell/sounds/Sound.h"

namespace cars::track {

void FallingStar::Start() {
    if (engine::GameObject* picture = _star.get()) picture->transform()->SetLocalScale({0, 0, 0});
    // Growing and shrinking each last a third of the flight. With _fallDuration 1 the star is
    // full-sized after about 0.33 seconds, starts to shrink on landing at 1 and is gone at about
    // 1.33.
    _starScaleDuration = _fallDuration / 3;
    _collider2D = GetComponent<engine::BoxCollider2D>();
    _sound = GetComponent<Sound>();
}

void FallingStar::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!other || !other->gameObject()->CompareTag("Car")) return;
    // Nothing here switches the collider on again, which is what limits the star to one flight.
    if (engine::BoxCollider2D* own = _collider2D.get()) own->SetEnabled(false);
    float endX = _xEndPosition;
    float angle = _starRotation;
    const core::CarView* car = core::CarView::instance.get();
    // A car to the right of the star mirrors the path: an _xEndPosition of 20 becomes -20, the
    // tail changes sides and the picture turns by 180 degrees. Without a car view the set
    // direction stands.
    if (car && car->transform()->position().x > transform()->position().x) {
        // Fly away from a car coming from the other side.
        if (engine::GameObject* tail = _tail.get()) {
            const engine::Vector3 p = tail->transform()->localPosition();
            tail->transform()->SetLocalPosition({-p.x, p.y, 0});
        }
        endX = -endX;
        angle += 180;
    }
    if (engine::GameObject* picture = _star.get()) picture->transform()->SetEulerAngles({0, 0, angle});
    // The end point is a position in the parent's space, not an offset from where the star hangs
    // now.
    engine::tween::LocalMove(transform(), {endX, _yEndPosition, 0}, _fallDuration)
        .SetEase(engine::Ease::Linear)
        .OnStart(this, [this] {
            if (engine::TrailRenderer* trail = _trail.get()) trail->emitting = true;
            if (engine::GameObject* picture = _star.get()) engine::tween::Scale(picture->transform(), 1.0f, _starScaleDuration);
            if (Sound* sound = _sound.get()) sound->PlaySound();
        })
        .OnComplete(this, [this] {
            if (engine::TrailRenderer* trail = _trail.get()) trail->emitting = false;
            if (engine::GameObject* picture = _star.get()) engine::tween::Scale(picture->transform(), 0.0f, _starScaleDuration);
            if (engine::ParticleSystem* burst = _explosionParticles.get()) burst->Play();
        });
}

} // namespace cars::track

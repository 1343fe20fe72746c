/*
 * Handles the first and later hits by the car on a loose object. Start() caches the components and
 * the car, and OnCollisionEnter2D() then detaches the object, tells the listeners, applies the
 * optional effects and starts the wait for its fall. DisableCollision() is also registered with
 * EndOfRace::disableComponents while the object is enabled.
 */
#include "src/cars/track/CollisionObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/track/RaceGate.h"

namespace cars::track {

void CollisionObject::OnEnable() { race::EndOfRace::disableComponents.Add(this, &CollisionObject::DisableCollision); }

void CollisionObject::OnDisable() { race::EndOfRace::disableComponents.Remove(this, &CollisionObject::DisableCollision); }

void CollisionObject::Start() { Init(); }

void CollisionObject::Init() {
    _objectCollider = GetComponent<engine::Collider2D>();
    _objectRigidbody = GetComponent<engine::Rigidbody2D>();
    _carWheel = core::CarWheel::instance;
    _targetLayer = engine::LayerMask::NameToLayer("Cars");
    _sound = GetComponent<engine::AudioSource>();
    _haveSound = static_cast<bool>(_sound);
}

void CollisionObject::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (!PropsLive()) return;
    if (_targetLayer < 0 || collision.layer() != _targetLayer) return;
    // Detached from its parent, the object no longer moves with the track piece or other parent it
    // was placed under.
    transform()->SetParent(nullptr, true);
    onCollision.Invoke();
    if (disableCollisionCarOnCollide) DisableCollision();
    // The sound plays on the first car hit only, as _isPlayedSound is never reset here.
    if (_haveSound && !_isPlayedSound) {
        if (engine::AudioSource* sound = _sound.get()) sound->Play();
        _isPlayedSound = true;
    }
    // The car's velocity is used as the impulse, so a faster car pushes harder and a heavier
    // object gains less speed.
    if (addForceOnCollide) {
        const core::CarWheel* car = _carWheel.get();
        const engine::Rigidbody2D* carBody = car ? car->rb2d.get() : nullptr;
        if (engine::Rigidbody2D* own = _objectRigidbody.get(); own && carBody)
            own->AddForce(carBody->velocity(), engine::ForceMode2D::Impulse);
    }
    StartCoroutine(DestroyOnFall());
}

// Ignores each pair of car collider and own collider, so the object still collides with everything
// else. Nothing here turns the pairs back on.
void CollisionObject::DisableCollision() {
    const core::CarWheel* car = _carWheel.get();
    engine::Collider2D* own = _objectCollider.get();
    if (!car || !own) return;
    for (const auto& c : car->collider2Ds)
        if (engine::Collider2D* carPart = c.get()) engine::Physics2D::IgnoreCollision(carPart, own, true);
}

// Looks at the height every three seconds rather than every frame. At y = -49 it waits another
// three seconds, so the object may be far below -50 when destroyed.
engine::Routine CollisionObject::DestroyOnFall() {
    while (transform()->position().y > kFallenY) co_yield engine::WaitForSeconds(kFallCheckSeconds);
    engine::Object::Destroy(gameObject());
}

} // namespace cars::track

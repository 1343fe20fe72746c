/*
 * Turns physics contacts and taps into reactions of the creatures beside the road. A penguin
 * stands upright until something on the knock layer hits it; PenguinFly then trades its capsule
 * and frozen rotation for a spin and an impulse, and touching a Road trigger ends the flight.
 * _isAnimate divides the waiting stage from what follows and is not cleared here. PlayAnimation
 * has two inputs: a Car trigger restarts the object's own animator, while a press casts a ray and
 * plays a state on the animal it hits.
 */
#include "src/cars/track/Creatures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/track/RaceGate.h"
#include "src/shell/sounds/Sound.h"

namespace cars::track {

namespace {
bool CarDrivesForward() {
    const core::CarWheel* car = core::CarWheel::instance.get();
    const engine::Rigidbody2D* body = car ? car->rb2d.get() : nullptr;
    // With no car or no body the answer is true, and a car at rest also counts as driving forward.
    return !body || body->velocity().x >= 0;
}
} // namespace

void Penguin::Start() {
    _rigidbody = GetComponent<engine::Rigidbody2D>();
    if (engine::Rigidbody2D* body = _rigidbody.get()) body->SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
    _capsule = GetComponent<engine::CapsuleCollider2D>();
    _animator = GetComponent<engine::Animator>();
}

void Penguin::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (!PropsLive()) return;
    if (collision.layer() == kKnockLayer) PenguinFly();
}

void Penguin::PenguinFly() {
    // The first knock wins: later contacts must not add another impulse or spin.
    if (_isAnimate) return;
    if (engine::CapsuleCollider2D* capsule = _capsule.get()) engine::Object::Destroy(capsule);
    if (engine::Animator* animator = _animator.get()) animator->SetBool("isFly", true);
    engine::Vector3 p = transform()->position();
    transform()->SetPosition({p.x, p.y, 0.2f});
    const bool forward = CarDrivesForward();
    if (engine::Rigidbody2D* body = _rigidbody.get()) {
        body->SetConstraints(engine::RigidbodyConstraints2D::None);
        // A positive angular velocity turns counter-clockwise, so a forward-driving car gives a
        // negative spin and the penguin rolls the way it is thrown.
        body->SetAngularVelocity(forward ? -rotateAngle : rotateAngle);
        // Clearing the velocity makes the throw depend on the impulse alone, not on the speed
        // gained in the collision.
        body->SetVelocity({0, 0});
        // Adds a whole number from 0 to 9, so the default 30 becomes a sideways impulse of 30 to
        // 39. The car's direction then sets its sign.
        forceOnCollision.x += static_cast<float>(engine::Random::Range(0, 10));
        body->AddForce({forward ? forceOnCollision.x : -forceOnCollision.x, forceOnCollision.y}, engine::ForceMode2D::Impulse);
    }
    if (auto* group = GetComponent<engine::SortingGroup>()) group->sortingOrder = kFlyingSortingOrder;
    _isAnimate = true;
}

void Penguin::OnTriggerEnter2D(engine::Collider2D* other) {
    // Road counts only after a knock; a waiting penguin would otherwise lose its body and could
    // not be thrown.
    if (!_isAnimate || !other || !other->gameObject()->CompareTag("Road")) return;
    if (engine::Rigidbody2D* body = _rigidbody.get()) {
        body->SetVelocity({0, 0});
        body->SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
    }
    if (engine::Animator* animator = _animator.get()) animator->SetBool("isFly", false);
    if (Sound* sound = GetComponent<Sound>()) sound->PlaySound();
    if (engine::ParticleSystem* p = particle.get()) p->Play();
    if (engine::Rigidbody2D* body = _rigidbody.get()) engine::Object::Destroy(body); // it stays where it landed
    _rigidbody = nullptr;
}

void Penguin::Update() {
    // A knocked penguin that meets no road keeps falling, so its object is removed below kFallenY.
    // One that was not knocked stays, however low it stands.
    if (_isAnimate && transform()->position().y < kFallenY) engine::Object::Destroy(gameObject());
}

void PlayAnimation::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!other || !other->gameObject()->CompareTag("Car")) return;
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (!animator) return;
    // Only the object named PigeonAnim ignores the car while its animator is on; others start over
    // at each trigger.
    if (gameObject()->name == "PigeonAnim" && animator->enabled()) return; // already flying off
    // Rebind returns the animator to its default state, so the animation begins afresh and not
    // where it last stopped.
    animator->Rebind();
    animator->SetEnabled(true);
}

// Switching the animator off also reopens the enabled() check above, so a pigeon can fly again
// after being put away.
void PlayAnimation::OnDisable() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
}

void PlayAnimation::FixedUpdate() {
    if (engine::Input::GetMouseButtonDown(0)) AnimalTap();
}

// Returns where the ray through the pointer meets the plane z = 0. Without a camera it returns the
// raw screen point, and if the ray misses the plane, the ray's origin. The direction is written
// only when a camera exists, so the caller presets it.
engine::Vector3 PlayAnimation::GetMousePoint(engine::Vector3* direction) const {
    const engine::Vector3 mouse = engine::Input::mousePosition();
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {mouse.x, mouse.y, 0};
    const engine::Ray ray = camera->ScreenPointToRay(mouse);
    if (direction) *direction = ray.direction;
    const engine::Plane plane(engine::Vector3(0, 0, 1), engine::Vector3(0, 0, 0));
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return ray.origin;
    return ray.GetPoint(enter);
}

void PlayAnimation::AnimalTap() {
    if (!PropsLive()) return;
    engine::Vector3 direction{0, 0, 1};
    const engine::Vector3 point = GetMousePoint(&direction);
    // Only x and y of the ray are used. For a camera looking straight along z both are 0, and the
    // cast tests just the tapped point.
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({point.x, point.y}, {direction.x, direction.y});
    if (!hit) return;
    engine::GameObject* animal = hit.collider->gameObject();
    // The name of the object hit picks the state; anything but Sheep or Cow ends the tap with its
    // animator untouched.
    const char* state = animal->name == "Sheep" ? "SheepScream" : (animal->name == "Cow" ? "Cow" : nullptr);
    if (!state) return;
    engine::Animator* animator = animal->GetComponent<engine::Animator>();
    if (!animator) return;
    animator->SetEnabled(true);
    // A state already showing on layer 0 runs on, so quick repeated taps don't cut it short.
    if (!animator->GetCurrentAnimatorStateInfo(0).IsName(state)) animator->Play(state);
}

} // namespace cars::track

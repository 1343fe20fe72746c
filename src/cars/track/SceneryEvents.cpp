/*
 * Small scenery behaviours that turn a car's touch, a tap, a scene event or a call by name into an
 * animation, a sound or a change of what is shown. They work independently of one another; the
 * touch and tap handlers first ask PropsLive and do nothing when it says no. Methods reachable by
 * name are listed in their class's method table, which is built once on top of the base class's
 * table. A missing animator, particle system or sound player just skips that part of the effect.
 */
#include "src/cars/track/SceneryEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/track/RaceGate.h"
#include "src/shell/sounds/SoundsPlayer.h"

namespace cars::track {

namespace {
// Accepts a null collider, so handlers can pass on what they were given unchecked.
bool IsCar(const engine::Collider2D* other) { return other && other->gameObject()->CompareTag("Car"); }
} // namespace

void Dandelion::OnEnable() {
    // OnTriggerEnter2D overwrites this drift; Reset puts it back from here.
    if (const engine::ParticleSystem* p = dandelionParticle.get()) _defaultX = p->velocityOverLifetime.x;
}

void Dandelion::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!IsCar(other)) return;
    const float now = engine::Time::time();
    // delay holds the earliest time of the next blow, so the car's further colliders do not
    // restart it. A touch at 20 s sets it to 30; Reset runs at 29.9 and clears it.
    if (now < delay) return;
    delay = now + kWaitSeconds;
    if (transform()->childCount() > 1) transform()->GetChild(1)->gameObject()->SetActive(false);
    if (engine::ParticleSystem* seeds = dandelionParticle.get()) {
        seeds->Simulate(0, true, true);
        seeds->Play();
        const core::CarWheel* car = core::CarWheel::instance.get();
        const engine::Rigidbody2D* body = car ? car->rb2d.get() : nullptr;
        // The seeds drift with the car: at a speed of 15 the curve becomes 15 / 5 = 3, and with no
        // car body 0.
        seeds->velocityOverLifetime.x = engine::MinMaxCurve((body ? body->velocity().x : 0) / kSpeedDivisor);
    }
    // Reset is found by name, so the string must match the entry in methodTable.
    Invoke("Reset", kResetSeconds);
}

void Dandelion::Reset() {
    if (engine::ParticleSystem* seeds = dandelionParticle.get()) seeds->velocityOverLifetime.x = _defaultX;
    if (transform()->childCount() > 1) transform()->GetChild(1)->gameObject()->SetActive(true);
    delay = 0;
}

const engine::MethodTable* Dandelion::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable()).Add("Reset", &Dandelion::Reset);
    return &table;
}

void ElfController::Enable() {
    // Detached with the world position kept, so that the walk no longer depends on the parent's
    // movement.
    transform()->SetParent(nullptr, true);
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(true);
    _isWalking = true;
}

void ElfController::FixedUpdate() {
    if (!_isWalking) return;
    engine::Vector3 p = transform()->position();
    p.x += speed * engine::Time::fixedDeltaTime();
    transform()->SetPosition(p);
}

void ElfController::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!IsCar(other)) return;
    // He keeps walking while he cheers; nothing here clears _isWalking.
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Happy");
}

const engine::MethodTable* ElfController::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable()).Add("Enable", &ElfController::Enable);
    return &table;
}

void Pigeon::Start() {
    _animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = _animator.get()) a->Rebind();
}

void Pigeon::Reset() {
    if (engine::Animator* a = _animator.get()) {
        // Rebinding before switching off leaves the animator resting in its default state; nothing
        // in this class enables it again.
        a->Rebind();
        a->SetEnabled(false);
    }
}

const engine::MethodTable* Pigeon::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable()).Add("Reset", &Pigeon::Reset);
    return &table;
}

// The sound and the hero's animation are independent: either plays when the other's object is
// absent.
void PlayCakeAnimation::PlayCakeAnimationHero() {
    if (SoundsPlayer* player = SoundsPlayer::instance.get()) player->PlaySoundOneShot(cakeSound.get(), splashVol);
    const core::HeroAnimation* hero = core::HeroAnimation::instance.get();
    if (engine::Animator* a = hero ? hero->heroAnimator.get() : nullptr) a->Play("Cake");
}

const engine::MethodTable* PlayCakeAnimation::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("PlayCakeAnimationHero", &PlayCakeAnimation::PlayCakeAnimationHero);
    return &table;
}

void ConcreteMixerCar::OnMouseDown() {
    if (!PropsLive()) return;
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(_trigger);
}

void CrackAnimation::SetIntAnimation(int id) {
    // Id 2 with the default prefix fires the trigger "crack2".
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(_crack + std::to_string(id));
}

const engine::MethodTable* CrackAnimation::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("SetIntAnimation", &CrackAnimation::SetIntAnimation);
    return &table;
}

void AnimationPlay::PlayAnimation() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(true);
}

const engine::MethodTable* AnimationPlay::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable()).Add("PlayAnimation", &AnimationPlay::PlayAnimation);
    return &table;
}

// Runs before the first OnEnable, which already needs the cached animator.
void AnimatorKeeper::Awake() { _animator = GetComponent<engine::Animator>(); }

void AnimatorKeeper::OnEnable() {
    if (engine::Animator* a = _animator.get()) a->Rebind();
}

void AnimatorKeeper::OnDisable() {
    if (engine::Animator* a = _animator.get()) a->Rebind();
}

void DeactivatingLight::Awake() {
    if (!_lights) return;
    // Subscribed from Awake to OnDestroy rather than while enabled, so LightsOn still arrives if
    // switching off _lights also disables this object.
    core::CarScenesManager::onGarageLoaded.Add(this, &DeactivatingLight::LightsOff);
    core::CarScenesManager::onTrackLoaded.Add(this, &DeactivatingLight::LightsOn);
}

void DeactivatingLight::OnDestroy() {
    core::CarScenesManager::onGarageLoaded.Remove(this, &DeactivatingLight::LightsOff);
    core::CarScenesManager::onTrackLoaded.Remove(this, &DeactivatingLight::LightsOn);
}

void DeactivatingLight::LightsOff() {
    if (engine::GameObject* lights = _lights.get()) lights->SetActive(false);
}

void DeactivatingLight::LightsOn() {
    if (engine::GameObject* lights = _lights.get()) lights->SetActive(true);
}

} // namespace cars::track

/*
 * Switches an upgrade item's effects on and off as the game moves between garage, track and the
 * end of a race. The sound, physics and effects behaviours listen for the track and garage load
 * events, while the replayed animation checks once in Start whether it is on a track. The end of a
 * race stops the animation and the sounds, but does not touch the physical parts. Listeners are
 * removed with the same object and method they were added with, so each Add needs its matching
 * Remove.
 */
#include "src/cars/garage/UpgradeItems.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tweens.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/race/EndOfRace.h"
#include "src/shell/sounds/Sound.h"

namespace cars::garage {

using core::CarScenesManager;
using race::EndOfRace;

// ---- UpgradeAnimation ----

void UpgradeAnimation::Start() {
    // Off a track `_animator` stays empty, which also makes DisableAnimation do nothing there.
    if (!CarScenesManager::IsTrack()) return;
    _animator = GetComponent<engine::Animator>();
    engine::Animator* a = _animator.get();
    if (!a) return;
    if (!a->enabled()) a->SetEnabled(true);
    StartCoroutine(Replay());
}

engine::Routine UpgradeAnimation::Replay() {
    for (;;) {
        // The wait comes first, so with a delay of 10 the replays come about 10, 20 and 30 seconds
        // after Start.
        co_yield engine::WaitForSeconds{delay};
        if (engine::Animator* a = _animator.get()) a->Play(0, 0); // the current state again
    }
}

void UpgradeAnimation::OnEnable() { EndOfRace::disableComponents.Add(this, &UpgradeAnimation::DisableAnimation); }
void UpgradeAnimation::OnDisable() { EndOfRace::disableComponents.Remove(this, &UpgradeAnimation::DisableAnimation); }

void UpgradeAnimation::DisableAnimation() {
    engine::Animator* a = _animator.get();
    if (!a) return;
    // Replay has no end of its own, so it must be stopped along with the animator.
    StopAllCoroutines();
    a->SetEnabled(false);
    SetEnabled(false);
}

// ---- UpgradeSound ----

void UpgradeSound::Start() {
    _sound = GetComponent<Sound>();
    DisableSound();
    // These listeners last from Start to OnDestroy, not from enable to disable, so a disabled
    // behaviour still hears a track load.
    CarScenesManager::onGarageLoad.Add(this, &UpgradeSound::DisableSound);
    CarScenesManager::onTrackLoaded.Add(this, &UpgradeSound::RepeatingSound);
    EndOfRace::disableComponents.Add(this, &UpgradeSound::DisableSound);
    started_ = true;
}

void UpgradeSound::OnDestroy() {
    DisableSound();
    // An object destroyed before its Start ran has added no listeners, so there are none to
    // remove.
    if (!started_) return;
    CarScenesManager::onGarageLoad.Remove(this, &UpgradeSound::DisableSound);
    CarScenesManager::onTrackLoaded.Remove(this, &UpgradeSound::RepeatingSound);
    EndOfRace::disableComponents.Remove(this, &UpgradeSound::DisableSound);
}

void UpgradeSound::RepeatingSound() {
    Sound* sound = _sound.get();
    if (!sound) return;
    const int count = static_cast<int>(sound->clips.size());
    // The clip is picked once per track load and then repeated. Clip 0 is used when random choice
    // is off or the list is empty.
    const int clip = _isRandomSound && count > 0 ? engine::Random::Range(0, count) : 0;
    sound->SetEnabled(true);
    // Ends the loop of an earlier track load; otherwise two loops would play over each other.
    StopAllCoroutines();
    StartCoroutine(Repeat(clip));
}

engine::Routine UpgradeSound::Repeat(int clip) {
    for (;;) {
        co_yield engine::WaitForSeconds{delay};
        if (Sound* sound = _sound.get()) sound->PlaySoundClip(clip);
    }
}

void UpgradeSound::DisableSound() {
    StopAllCoroutines();
    if (Sound* sound = _sound.get()) sound->SetEnabled(false);
}

// ---- UpgradeEnabledPhysics ----

void UpgradeEnabledPhysics::Awake() {
    for (engine::Rigidbody2D* body : GetComponentsInChildren<engine::Rigidbody2D>(true)) {
        // Only bodies that are dynamic at this point are recorded, because SetBodyDynamic later
        // makes every recorded body dynamic. The body, position and rotation lists share one
        // index, so they must grow together.
        if (body->bodyType() != engine::RigidbodyType2D::Dynamic) continue;
        _rigidbody2Ds.emplace_back(body);
        _physicPartLocalPosition.push_back(body->transform()->localPosition());
        _physicPartLocalRotation.push_back(body->transform()->localRotation());
    }
    _partsCount = static_cast<int>(_rigidbody2Ds.size());
}

void UpgradeEnabledPhysics::OnEnable() {
    _isDie = false;
    CarScenesManager::onGarageLoad.Add(this, &UpgradeEnabledPhysics::DisablePhysic);
    CarScenesManager::onTrackLoaded.Add(this, &UpgradeEnabledPhysics::EnablePhysic);
}

void UpgradeEnabledPhysics::OnDisable() {
    // Tells a delayed call from DisablePhysic that is still pending to leave the bodies alone.
    _isDie = true;
    CarScenesManager::onGarageLoad.Remove(this, &UpgradeEnabledPhysics::DisablePhysic);
    CarScenesManager::onTrackLoaded.Remove(this, &UpgradeEnabledPhysics::EnablePhysic);
}

void UpgradeEnabledPhysics::OnDestroy() { OnDisable(); }

void UpgradeEnabledPhysics::SetBodyDynamic() {
    for (const auto& ref : _rigidbody2Ds)
        if (engine::Rigidbody2D* body = ref.get()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

// Puts the parts back where Awake found them and stops their motion. Static lasts only a moment:
// unless the behaviour is disabled, the bodies turn dynamic again after a delay as long as the
// last frame, for example 0.02 seconds.
void UpgradeEnabledPhysics::DisablePhysic() {
    for (std::size_t i = 0; i < _rigidbody2Ds.size(); ++i) {
        engine::Rigidbody2D* body = _rigidbody2Ds[i].get();
        if (!body) continue;
        body->transform()->SetLocalPosition(_physicPartLocalPosition[i]);
        body->transform()->SetLocalRotation(_physicPartLocalRotation[i]);
        body->SetVelocity({});
        body->SetAngularVelocity(0);
        body->SetBodyType(engine::RigidbodyType2D::Static);
    }
    // A disabled behaviour leaves its parts static, with no delayed call.
    if (_isDie) return;
    engine::Ref<UpgradeEnabledPhysics> self(this);
    engine::tween::DelayedCall(this, engine::Time::deltaTime(), [self] {
        if (UpgradeEnabledPhysics* p = self.get(); p && !p->_isDie) p->SetBodyDynamic();
    }, false);
}

// ---- UpgradesEnabledAnimation ----

void UpgradesEnabledAnimation::Start() {
    // The effects start switched off and wait for the track load event.
    SetEnabledObjects(false);
    _soundComponent = GetComponent<Sound>();
    _canPlay = static_cast<bool>(_soundComponent);
}

void UpgradesEnabledAnimation::OnEnable() {
    EndOfRace::disableComponents.Add(this, &UpgradesEnabledAnimation::DisableSound);
    CarScenesManager::onTrackLoaded.Add(this, &UpgradesEnabledAnimation::SetEnable);
    CarScenesManager::onGarageLoad.Add(this, &UpgradesEnabledAnimation::SetDisable);
}

void UpgradesEnabledAnimation::OnDisable() {
    EndOfRace::disableComponents.Remove(this, &UpgradesEnabledAnimation::DisableSound);
    CarScenesManager::onTrackLoaded.Remove(this, &UpgradesEnabledAnimation::SetEnable);
    CarScenesManager::onGarageLoad.Remove(this, &UpgradesEnabledAnimation::SetDisable);
}

void UpgradesEnabledAnimation::SetEnabledObjects(bool enable) {
    for (const auto& p : particles)
        if (engine::ParticleSystem* ps = p.get()) ps->gameObject()->SetActive(enable);
    EnableAnimation(enable);
    if (engine::TrailRenderer* t = trail.get()) t->SetEnabled(enable);
    for (const auto& o : objects)
        if (engine::GameObject* go = o.get()) go->SetActive(enable);
}

void UpgradesEnabledAnimation::EnableAnimation(bool enable) {
    engine::Animator* a = anim.get();
    if (!a) return;
    // Rebinding before the switch, in both directions, keeps the animator from stopping or
    // resuming halfway through a clip.
    a->Rebind();
    a->SetEnabled(enable);
}

// At the end of a race new sounds are refused, and the animation stops only if `_disableAnim` is
// set. Particles, trail and objects stay as they are until the garage loads.
void UpgradesEnabledAnimation::DisableSound() {
    _canPlay = false;
    if (_disableAnim) EnableAnimation(false);
}

void UpgradesEnabledAnimation::PlayAnimationSound(int idSound) {
    // Requests are dropped before Start, when the item has no Sound, and after the race has ended.
    if (_canPlay)
        if (Sound* sound = _soundComponent.get()) sound->PlaySoundClip(idSound);
}

} // namespace cars::garage

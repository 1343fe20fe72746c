/*
 * Plays the driver's reactions on animator layer 0, either by starting a state directly or by
 * setting parameters. Several of the direct calls first ask CurrentStateIs whether a state is
 * running that must not be cut short. The parameter setters remember the last value and return
 * early on a repeat, because CarWheel calls them from its physics step. Awake fetches the animator
 * and voice that the other methods rely on, and these tolerate a missing animator.
 */
#include "src/cars/core/HeroAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/HeroSound.h"

namespace cars::core {

void HeroAnimation::Awake() {
    // The first instance keeps the slot as long as it lives; later ones do not replace it.
    if (!instance) instance = this;
    sortingGroup = gameObject()->GetOrAddComponent<engine::SortingGroup>();
    heroAnimator = GetComponent<engine::Animator>();
    heroSound = GetComponent<HeroSound>();
}

void HeroAnimation::OnEnable() {
    if (engine::Animator* a = heroAnimator.get()) a->Rebind();
}

void HeroAnimation::Start() {
    if (engine::SceneManager::GetActiveScene().name().find("Garage") != std::string::npos)
        if (engine::Animator* a = heroAnimator.get()) a->SetEnabled(true);
    CarScenesManager::onCarsListLoaded.Add(this, &HeroAnimation::DestroyRaccoon);
}

// Pairs with the Add in Start, so the event does not keep a handler for a destroyed object.
void HeroAnimation::OnDestroy() { CarScenesManager::onCarsListLoaded.Remove(this, &HeroAnimation::DestroyRaccoon); }

// Without an animator or controller the answer is false, so callers carry on to their own null
// check.
bool HeroAnimation::CurrentStateIs(std::initializer_list<const char*> names) const {
    const engine::Animator* a = heroAnimator.get();
    if (!a || !a->runtimeAnimatorController()) return false;
    const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    for (const char* state : names)
        if (info.IsName(state)) return true;
    return false;
}

// Stopping, stun and cake clips run to their end: a request made during them is dropped, not
// queued.
void HeroAnimation::Play(int animation) {
    if (CurrentStateIs({"StopEnter", "StopInside", "Stun", "Cake"})) return;
    if (engine::Animator* a = heroAnimator.get()) a->Play(animation, 0);
}

void HeroAnimation::PlayHello() { Play(engine::Animator::StringToHash("Hello")); }
void HeroAnimation::PlayStopEnter() { Play(engine::Animator::StringToHash("StopEnter")); }
void HeroAnimation::PlayStun() { Play(engine::Animator::StringToHash("Stun")); }

void HeroAnimation::PlayBreath() {
    if (engine::Animator* a = heroAnimator.get()) a->Play("BreathShort", 0);
}

void HeroAnimation::PlayWait() {
    // The upper bound is exclusive, so this draws 0 or 1.
    _randomValue = engine::Random::Range(0, 2);
    if (engine::Animator* a = heroAnimator.get()) a->Play(_randomValue == 0 ? "Whistles" : "Yawns", 0);
}

// A negative value picks one of the two clips at random, and values above 1 play nothing. The
// state check matters during a drag, where repeated calls would otherwise cut in on the running
// clip.
void HeroAnimation::PlayScary(int anim) {
    if (CurrentStateIs({"Scary1", "Scary2", "Cake", "Stun"})) return;
    if (anim < 0) anim = engine::Random::Range(0, 2);
    engine::Animator* a = heroAnimator.get();
    if (!a) return;
    if (anim == 0) a->Play("Scary1", 0);
    else if (anim == 1) a->Play("Scary2", 0);
}

void HeroAnimation::PlayBadRoad() {
    if (CurrentStateIs({"Cake", "BadRoad", "Stun"})) return;
    if (engine::Animator* a = heroAnimator.get()) a->Play("BadRoad", 0);
}

void HeroAnimation::PlayAnimOnPaste() {
    const int pick = engine::Random::Range(0, 2);
    if (engine::Animator* a = heroAnimator.get()) a->Play(pick == 0 ? "Wow" : "Smile", 0);
}

void HeroAnimation::PlayOnPaintAnim() {
    if (CurrentStateIs({"Cough", "Sneeze"})) return;
    const int pick = engine::Random::Range(0, 2);
    if (engine::Animator* a = heroAnimator.get()) a->Play(pick == 0 ? "Sneeze" : "Cough", 0);
}

void HeroAnimation::PlayCakeAnim(float normalizedTime) {
    if (engine::Animator* a = heroAnimator.get()) a->Play("Cake", 0, normalizedTime);
}

void HeroAnimation::PlayHighSpeed(bool trigger) {
    engine::Animator* a = heroAnimator.get();
    if (a && a->runtimeAnimatorController() && a->GetBool("HighSpeed") != trigger) a->SetBool("HighSpeed", trigger);
}

// If the speed pose is already on, the driver cheers instead of starting it again.
void HeroAnimation::PlayOnSpeedUp() {
    const engine::Animator* a = heroAnimator.get();
    if (a && a->runtimeAnimatorController() && a->GetBool("Speed")) {
        if (HeroSound* voice = heroSound.get()) voice->PlayRandomJoy();
        return;
    }
    SetSpeedUp(true);
}

void HeroAnimation::Final() {
    engine::Animator* a = heroAnimator.get();
    _randomValue = engine::Random::Range(0, 4);
    if (!a) return;
    // Rebind resets the animator, so it must come before the parameter and the clip are set.
    a->Rebind();
    a->SetInteger("Final", _randomValue);
    a->Play("JumpOut", 0);
}

void HeroAnimation::SetSpeedUp(bool value) {
    // Without this return, SpeedId would be drawn anew on repeated calls. It is set before Speed
    // so that the variant is in place when the flag changes.
    if (value == _speedUpAnim) return;
    _randomValue = engine::Random::Range(0, 2);
    if (engine::Animator* a = heroAnimator.get()) {
        a->SetInteger("SpeedId", _randomValue);
        a->SetBool("Speed", value);
    }
    _speedUpAnim = value;
}

void HeroAnimation::SetStopExitAnim(bool value) {
    if (value == _stopExitAnim) return;
    if (engine::Animator* a = heroAnimator.get()) a->SetBool("StopExit", value);
    _stopExitAnim = value;
}

void HeroAnimation::SetLookBack(bool value) {
    if (value == _lookBack) return;
    if (engine::Animator* a = heroAnimator.get()) a->SetBool("SpeedRear", value);
    _lookBack = value;
}

// Removes the parent object only if that parent is a scene root. A driver whose holder sits under
// another object, such as a car, is left alone.
void HeroAnimation::DestroyRaccoon() {
    engine::Transform* holder = transform()->parent();
    if (holder && !holder->parent()) engine::Object::Destroy(holder->gameObject());
}

const engine::MethodTable* HeroAnimation::methodTable() const {
    // Starts from the base class table, so inherited names stay callable, and is built once on
    // first use.
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("PlayBreath", &HeroAnimation::PlayBreath)
                                                 .Add("PlayHello", &HeroAnimation::PlayHello);
    return &table;
}

} // namespace cars::core

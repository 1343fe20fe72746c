/*
 * Turns frame time into a position within a tween and decides when the tween must stop. Advance
 * uses up the delay first and hands what is left of the step to the virtual Goto; CompleteNow
 * calls Goto with the full length instead. Locate and EasedFraction then turn played time into an
 * eased value. Callbacks go through Fire, whose false result means the tween is dead and the
 * caller has to return.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::tween::detail {

TweenCore::~TweenCore() = default;

void TweenCore::SetTarget(const Object* object) {
    target_ = RefBase(object);
    hasTarget_ = object != nullptr;
    targetGameObject_ = nullptr;
    if (auto* component = dynamic_cast<const Component*>(object))
        targetGameObject_ = component->gameObject();
    else if (auto* gameObject = dynamic_cast<const GameObject*>(object))
        targetGameObject_ = gameObject;
}

bool TweenCore::TargetMatches(const Object* object) const {
    if (!hasTarget_ || object == nullptr) return false;
    const Object* current = target_.object();
    if (current == nullptr) return false; // destroyed: its pointer may be reused
    if (current == object) return true;
    // A game object stands for its own tweens and those of its components.
    return targetGameObject_ != nullptr && static_cast<const Object*>(targetGameObject_) == object;
}

double TweenCore::FullDuration() const {
    if (infinite()) return std::numeric_limits<double>::infinity();
    // Zero loops count as one, so a duration of 0.5 gives 0.5 with loops 0 and 1.5 with loops 3.
    return static_cast<double>(duration > 0 ? duration : 0) * loopCount();
}

bool TweenCore::OwnersAlive() const {
    if (hasTarget_ && !target_) return false;
    if (!callbacks_) return true;
    const Callbacks& c = *callbacks_;
    return !(c.onStart.ownerGone() || c.onUpdate.ownerGone() || c.onComplete.ownerGone() || c.onStepComplete.ownerGone());
}

const TweenCore* TweenCore::root() const {
    const TweenCore* t = this;
    while (t->parent) t = t->parent;
    return t;
}

void TweenCore::Advance(double dt) {
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay - kTimeEpsilon) return;
        // Time beyond the delay is played in the same frame: with delay 0.5, 0.4 already counted
        // and dt 0.2, the tween plays 0.1.
        dt = delayElapsed - delay;
        // The epsilon lets the delay end slightly early, which would make this remainder negative.
        if (dt < 0) dt = 0;
        delayElapsed = delay;
    }
    if (complete) return; // kept after completion (auto-kill off)
    Goto(elapsed + dt, true);
}

void TweenCore::CompleteNow() {
    if (killed || infinite() || complete) return;
    if (!OwnersAlive()) {
        KillSilently();
        return;
    }
    delayElapsed = delay;
    Goto(FullDuration(), true);
}

void TweenCore::RewindForCycle() {
    complete = false;
    elapsed = 0;
}

bool TweenCore::Fire(Callback& callback) {
    if (dead()) return false;
    if (!callback) return true;
    if (callback.ownerGone()) {
        KillSilently();
        return false;
    }
    // The callback may replace itself: run it moved out, and put it back unless replaced.
    std::function<void()> fn = std::move(callback.fn);
    // A moved-from std::function has an unspecified state; clearing it makes the test after the
    // call show only a replacement.
    callback.fn = nullptr;
    fn();
    if (!callback.fn) callback.fn = std::move(fn);
    return !dead();
}

float TweenCore::EasedFraction(int loop, double fraction) const {
    double x = fraction;
    // Loop 1 at fraction 0.25 samples the ease at 0.75.
    if (loopType == LoopType::Yoyo && (loop % 2) != 0) x = 1.0 - x;
    return Evaluate(ease, static_cast<float>(x), easeParams);
}

void TweenCore::Locate(double e, int& loop, double& fraction) const {
    if (duration <= 0) {
        // Without length there is only the end of the last loop; a Yoyo of two loops therefore
        // lands on its start value.
        loop = infinite() ? 0 : loopCount() - 1;
        fraction = 1;
        return;
    }
    // Keeps the end inside the last loop: duration 1 with 3 loops at e = 3 gives loop 2 at
    // fraction 1, not loop 3 at fraction 0.
    if (!infinite() && e >= FullDuration() - kTimeEpsilon) {
        loop = loopCount() - 1;
        fraction = 1;
        return;
    }
    if (e < 0) e = 0;
    const double whole = std::floor(e / duration);
    // Keep the parity exact for endless tweens that ran very long.
    loop = whole < 2.0e9 ? static_cast<int>(whole) : static_cast<int>(std::fmod(whole, 2.0e9));
    // Uses `whole`, since `loop` may have been wrapped: duration 2 at e = 5 gives whole 2 and
    // fraction 0.5.
    fraction = (e - whole * duration) / duration;
    if (fraction > 1) fraction = 1;
}

} // namespace engine::tween::detail

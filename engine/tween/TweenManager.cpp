/*
 * Keeps the free tweens in one vector, steps them once per pass and drops the dead ones. A kill
 * only sets a flag; Compact does the erasing and refuses to run during a pass, so a kill from a
 * callback cannot shift entries under the loop. Tweens that have gained a parent are skipped here
 * and dropped at the next sweep.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/ModuleState.h"

namespace engine::tween {

TweenManager& TweenManager::Instance() { return ModuleState<TweenManager>::Get(); }

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating_) return; // a callback cannot re-enter the pass
    updating_ = true;
    bool removals = false;
    // The count is fixed and entries are reached by index because Add may grow, and so reallocate,
    // the vector during a callback.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenCore* tween = tweens_[i].get();
        if (tween->killed || tween->parent) {
            removals = true;
            continue;
        }
        if (tween->paused) continue;
        if (!tween->Alive()) {
            tween->killed = true;
            removals = true;
            continue;
        }
        tween->Advance(tween->unscaled ? unscaledDeltaTime : deltaTime);
        // With auto-kill off a completed tween stays in the list, and Advance returns early for
        // it.
        if (tween->complete && tween->autoKill) tween->killed = true;
        removals |= tween->killed;
    }
    updating_ = false;
    // Kills from callbacks reach tweens before and after this one: sweep when anything died
    // (those killed later are found by the next pass).
    if (removals) Compact();
}

void TweenManager::Compact() {
    if (updating_) return;
    std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) {
        if (t->parent) return true; // its sequence holds it now
        if (t->complete && t->autoKill) t->killed = true; // completed by CompleteNow
        return t->killed;
    });
}

int TweenManager::KillAll() {
    int n = 0;
    for (auto& t : tweens_)
        if (!t->killed && !t->parent) {
            t->killed = true;
            ++n;
        }
    Compact();
    return n;
}

int TweenManager::KillTarget(const Object* target) {
    if (!target) return 0;
    int n = 0;
    for (auto& t : tweens_)
        if (!t->killed && !t->parent && t->TargetMatches(target)) {
            t->killed = true;
            ++n;
        }
    Compact();
    return n;
}

int TweenManager::KillId(const TweenId& id) {
    // Two empty ids compare equal, so without this check an empty id would kill every free tween
    // that has none.
    if (std::holds_alternative<std::monostate>(id)) return 0;
    int n = 0;
    for (auto& t : tweens_)
        if (!t->killed && !t->parent && t->id == id) {
            t->killed = true;
            ++n;
        }
    Compact();
    return n;
}

// Counts by flag, so tweens killed during a pass are left out before they are erased.
std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return !t->killed && !t->parent;
    }));
}

} // namespace engine::tween

/*
 * Plays a list of tweens and callbacks on one timeline. Until the sequence starts, the append and
 * join methods add items and grow length_, while lastAt_ remembers where a join goes. Goto then
 * splits the played time into cycles, RenderCycle maps each stretch through loop type and ease and
 * passes local times to the children, and BeginCycle prepares the items for the next pass. User
 * callbacks can kill the sequence midway, so dead() is checked again after rendering.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine::tween::detail {

SequenceCore::SequenceCore() { ease = Ease::Linear; }

// A child can outlive the sequence through another shared pointer, so its raw parent pointer is
// cleared and it is marked killed.
SequenceCore::~SequenceCore() {
    for (Item& item : items_)
        if (item.tween) {
            item.tween->parent = nullptr;
            item.tween->killed = true;
        }
}

bool SequenceCore::CanPlace(const std::shared_ptr<TweenCore>& tween) const {
    if (started || killed) {
        Debug::LogWarning("Tween sequence: cannot add to a sequence that has started or was killed");
        return false;
    }
    if (!tween) return false;
    if (tween->killed || tween->started || tween->parent) {
        Debug::LogWarning("Tween sequence: a tween that started, was killed or is in a sequence cannot be added");
        return false;
    }
    // Walking up the parents also catches indirect loops: with A placed in B, adding B to A is
    // refused, since they would otherwise drive each other without end.
    for (const TweenCore* t = this; t; t = t->parent)
        if (t == tween.get()) {
            Debug::LogWarning("Tween sequence: a sequence cannot contain itself");
            return false;
        }
    return true;
}

void SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& tween) {
    if (tween->infinite()) {
        Debug::LogWarning("Tween sequence: an endless tween in a sequence plays once");
        tween->loops = 1;
    }
    tween->parent = this;
    Item item;
    item.at = at;
    item.tween = tween;
    items_.push_back(std::move(item));
    lastAt_ = at;
    // Span() is read once, at placement, and after the loop count was cut. The end only moves
    // outward: a 1 s tween joined to a 3 s one leaves length_ at 3.
    length_ = std::max(length_, at + tween->Span());
    duration = static_cast<float>(length_);
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    if (!CanPlace(tween)) return false;
    Place(length_, tween);
    return true;
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    if (!CanPlace(tween)) return false;
    Place(lastAt_, tween);
    return true;
}

bool SequenceCore::AppendInterval(float seconds) {
    if (started || killed) return false;
    // A Join after this starts together with the interval, not after it.
    lastAt_ = length_;
    length_ += std::max(0.0f, seconds);
    duration = static_cast<float>(length_);
    return true;
}

bool SequenceCore::AppendCallback(Callback callback) {
    if (started || killed) return false;
    Item item;
    item.at = length_;
    item.callback = std::move(callback);
    // Read before the item is moved away; the flag lets CallbackOwnerGone skip its scan when no
    // callback has an owner.
    ownedCallbacks_ |= item.callback.hasOwner;
    items_.push_back(std::move(item));
    lastAt_ = length_;
    return true;
}

// Time is mirrored before the ease is applied, so a Yoyo cycle retraces the same eased curve: with
// length_ 2 and Linear, e = 2.5 in cycle 1 gives p = 0.25, then 0.75, so 1.5. The eased result is
// not clamped and can leave the timeline when the curve overshoots.
double SequenceCore::TimelineTime(long long cycle, double e) const {
    if (length_ <= 0) return 0;
    double p = (e - static_cast<double>(cycle) * length_) / length_;
    p = std::clamp(p, 0.0, 1.0);
    if (loopType == LoopType::Yoyo && (cycle % 2) != 0) p = 1.0 - p;
    return static_cast<double>(Evaluate(ease, static_cast<float>(p), easeParams)) * length_;
}

// The direction comes from the eased times, not from `forward`: a Yoyo cycle or an overshooting
// ease can move the timeline back while `forward` is true. Going back visits items in reverse, so
// where two children write the same value the earlier one has the last word.
void SequenceCore::RenderCycle(long long cycle, double from, double to, bool forward) {
    const double s0 = TimelineTime(cycle, from);
    const double s1 = (length_ <= 0) ? 0 : TimelineTime(cycle, to);
    if (s1 >= s0) {
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& item = items_[i];
            if (!item.tween) {
                if (forward && !item.fired && s1 >= item.at - kTimeEpsilon) {
                    item.fired = true;
                    if (!Fire(item.callback)) return; // also when its owner is gone: killed
                }
                continue;
            }
            TweenCore& child = *item.tween;
            if (child.killed) continue;
            const double local = s1 - item.at;
            if (local < child.delay - kTimeEpsilon) continue; // not reached yet
            // Done and still at its end (an overshooting ease may have moved it back since).
            if (child.complete && local >= child.Span() && child.elapsed >= child.FullDuration() - kTimeEpsilon)
                continue;
            // The child counts from the end of its delay: placed at 1 with delay 0.5, it gets 0.5
            // when the timeline is at 2.
            child.Goto(local - child.delay, forward);
            if (dead()) return;
        }
    } else {
        for (size_t i = items_.size(); i-- > 0;) {
            Item& item = items_[i];
            if (!item.tween) continue;
            TweenCore& child = *item.tween;
            if (child.killed || !child.started) continue;
            if (item.at - kTimeEpsilon > s0) continue; // still at its start
            const double local = s1 - item.at - child.delay;
            if (local <= 0)
                child.ApplyStart();
            else
                child.Goto(local, false);
            if (dead()) return;
        }
    }
}

void SequenceCore::BeginCycle(long long cycle) {
    for (Item& item : items_) item.fired = false;
    // A Yoyo cycle that runs back leaves the children as they are; the next forward cycle
    // finds them at their start.
    if (loopType == LoopType::Yoyo && (cycle % 2) != 0) return;
    for (size_t i = items_.size(); i-- > 0;) {
        Item& item = items_[i];
        if (item.tween && item.tween->started && !item.tween->killed) item.tween->RewindForCycle();
    }
}

bool SequenceCore::CallbackOwnerGone() const {
    if (!ownedCallbacks_) return false;
    for (const Item& item : items_)
        if (!item.tween && item.callback.ownerGone()) return true;
    return false;
}

void SequenceCore::Goto(double e, bool forward) {
    if (dead()) return;
    if (!Alive()) {
        KillSilently();
        return;
    }
    if (!started) {
        if (!forward) return;
        started = true;
        if (!Fire(&Callbacks::onStart)) return;
    }
    const double full = FullDuration();
    e = std::clamp(e, 0.0, full);
    double prev = elapsed;

    if (length_ <= 0) {
        // Everything sits at time 0: one render completes it.
        RenderCycle(0, 0, 0, forward);
        if (dead()) return;
    } else if (e >= prev) {
        // Each cycle passed is rendered to its end before the next begins, so a long step still
        // reaches the items near that end. With length_ 2 and 3 loops, going from 1.5 to 4.5
        // renders 1.5 to 2, 2 to 4, then 4 to 4.5. The guard bounds the work when cycles are very
        // short.
        for (int guard = 0;; ++guard) {
            const double cycleEnd = static_cast<double>(cycle_ + 1) * length_;
            const bool lastCycle = !infinite() && cycle_ >= loopCount() - 1;
            if (lastCycle || e < cycleEnd - kTimeEpsilon || guard > 100000) {
                RenderCycle(cycle_, prev, e, forward);
                break;
            }
            RenderCycle(cycle_, prev, cycleEnd, forward);
            if (dead()) return;
            ++cycle_;
            BeginCycle(cycle_);
            prev = cycleEnd;
        }
        if (dead()) return;
    } else {
        // Moving back: only as a child of a sequence that runs back.
        long long target = static_cast<long long>(std::floor(e / length_));
        if (!infinite()) target = std::min<long long>(target, loopCount() - 1);
        // Another cycle is replayed from its start instead of unwound from its end: with length_
        // 2, going from 4.5 to 3 sets prev to 2 and renders 2 to 3.
        if (target != cycle_) {
            cycle_ = target;
            BeginCycle(cycle_);
            prev = static_cast<double>(cycle_) * length_;
        }
        RenderCycle(cycle_, prev, e, false);
        if (dead()) return;
    }
    // Stored before onUpdate runs, so the callback sees the new time.
    elapsed = e;
    if (!Fire(&Callbacks::onUpdate)) return;
    if (forward && !infinite() && !complete && e >= full - kTimeEpsilon) {
        complete = true;
        Fire(&Callbacks::onComplete);
    }
}

void SequenceCore::ApplyStart() {
    if (!started || killed) return;
    for (size_t i = items_.size(); i-- > 0;) {
        Item& item = items_[i];
        if (item.tween && item.tween->started && !item.tween->killed) item.tween->ApplyStart();
    }
}

void SequenceCore::RewindForCycle() {
    for (size_t i = items_.size(); i-- > 0;) {
        Item& item = items_[i];
        item.fired = false;
        if (item.tween && item.tween->started && !item.tween->killed) item.tween->RewindForCycle();
    }
    TweenCore::RewindForCycle();
    // Goto resumes from cycle_, so a nested sequence must count from 0 again when its parent
    // replays it.
    cycle_ = 0;
}

} // namespace engine::tween::detail

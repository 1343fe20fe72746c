/*
 * Renders a one-value tween at a given played time. Goto works in a fixed order: start once, clamp
 * the time, apply the value, then fire the update, step and completion callbacks. Any of these may
 * kill the tween, so a false Fire ends the render.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>

namespace engine::tween::detail {

void TweenerCore::Goto(double e, bool forward) {
    if (dead()) return;
    // Free tweens were checked by the manager just before.
    if (parent && !OwnersAlive()) {
        KillSilently();
        return;
    }
    if (!started) {
        if (!forward) return;
        Startup();
        started = true;
        if (!Fire(&Callbacks::onStart)) return;
    }
    const double full = FullDuration();
    if (e > full) e = full;
    if (e < 0) e = 0;
    elapsed = e;

    int loop;
    double fraction;
    Locate(e, loop, fraction);
    if (hasTarget() && !target()) { // destroyed by a callback above
        KillSilently();
        return;
    }
    Apply(EasedFraction(loop, fraction));
    if (!Fire(&Callbacks::onUpdate)) return;

    if (forward && HasCallback(&Callbacks::onStepComplete)) {
        bool stepped;
        if (duration <= 0) {
            // A zero-length endless tween steps on each forward render, a finite one once until it
            // is rewound.
            stepped = infinite() || completedLoops_ == 0;
            completedLoops_ = 1;
        } else {
            // Duration 0.5 at e = 1.2 gives 2 finished loops; a frame that crosses several loops
            // still fires the step callback once.
            int done = static_cast<int>(std::min(std::floor((e + kTimeEpsilon) / duration), 2.0e9));
            if (!infinite() && done > loopCount()) done = loopCount();
            stepped = done > completedLoops_;
            completedLoops_ = done;
        }
        if (stepped && !Fire(&Callbacks::onStepComplete)) return;
    }
    if (forward && !infinite() && !complete && e >= full - kTimeEpsilon) {
        complete = true;
        Fire(&Callbacks::onComplete);
    }
}

void TweenerCore::ApplyStart() {
    if (!started || killed) return;
    if (!OwnersAlive()) {
        KillSilently();
        return;
    }
    Apply(0.0f);
}

void TweenerCore::RewindForCycle() {
    ApplyStart();
    // The base leaves `started` set, so the next cycle reuses the captured start values.
    TweenCore::RewindForCycle();
    completedLoops_ = 0;
}

} // namespace engine::tween::detail

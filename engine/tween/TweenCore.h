#pragma once
// The timing model every tween, sequence and delayed call shares (internal; game code uses
// the handles in Tween.h).
//
// A tween waits out its delay, then plays `loops` cycles of `duration` (loops < 0: endless).
// `elapsed` counts played time after the delay. Goto(e) renders the tween at played time e:
// on the first forward render it captures its start values (Startup) and calls OnStart; it
// applies the eased value, calls OnUpdate, and OnComplete when e reaches the end. A tween held
// by a sequence is rendered by it (in both directions); everything else is advanced by the
// manager.

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {
class Object;
class GameObject;
}

namespace engine::tween::detail {

// A callback bound to an optional owner; once the owner is destroyed the tween is killed.
struct Callback {
    std::function<void()> fn;
    RefBase owner;
    bool hasOwner = false;

    explicit operator bool() const { return static_cast<bool>(fn); }
    bool ownerGone() const { return hasOwner && !owner; }
    void Set(std::function<void()> f, const Object* o) {
        fn = std::move(f);
        hasOwner = o != nullptr;
        owner = RefBase(o);
    }
};

class TweenCore {
public:
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings.
    float delay = 0;
    float duration = 0;
    int loops = 1; // < 0: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    EaseParams easeParams;
    bool relative = false;
    bool unscaled = false;
    bool autoKill = true;

    // State.
    bool killed = false;
    bool paused = false;
    bool started = false;  // Startup done and OnStart called
    bool complete = false; // reached the end (for a nested tween: in its sequence's current cycle)
    double delayElapsed = 0;
    double elapsed = 0;
    TweenCore* parent = nullptr; // the sequence holding it

    // Kept apart: most tweens have none, and the frame pass should not touch them.
    struct Callbacks {
        Callback onStart, onUpdate, onComplete;
        Callback onStepComplete; // end of every loop; what a repeating delayed call runs
    };
    using Slot = Callback Callbacks::*;
    Callbacks& callbacks() {
        if (!callbacks_) callbacks_ = std::make_unique<Callbacks>();
        return *callbacks_;
    }
    bool HasCallback(Slot slot) const { return callbacks_ && static_cast<bool>((*callbacks_).*slot); }

    void SetTarget(const Object* object);
    Object* target() const { return target_.object(); }
    bool hasTarget() const { return hasTarget_; }
    // The game object of the target (itself, or the component's owner); compared, never read.
    const GameObject* targetGameObject() const { return targetGameObject_; }
    bool TargetMatches(const Object* object) const;

    bool infinite() const { return loops < 0; }
    int loopCount() const { return loops < 1 ? 1 : loops; }
    // Played time of all loops; +inf when endless.
    double FullDuration() const;
    // The tween's whole span in a sequence: delay + all loops.
    double Span() const { return delay + FullDuration(); }

    // False when the target or a callback owner was destroyed.
    bool OwnersAlive() const;
    // OwnersAlive, and for a sequence also the owners of its placed callbacks.
    virtual bool Alive() const { return OwnersAlive(); }
    // The outermost sequence holding this tween (itself when free).
    const TweenCore* root() const;
    // Not killed, and nothing it depends on was destroyed (it would die at its next update).
    bool active() const {
        const TweenCore* r = root();
        return !r->killed && r->Alive();
    }
    // Killed itself, or inside a sequence that was killed (by a callback in the middle of a render).
    bool dead() const { return killed || (parent && root()->killed); }

    // One update by the manager: counts down the delay, then plays dt further.
    void Advance(double dt);
    // Renders at played time `e` (clamped to the tween's length). `forward` renders fire
    // callbacks and may start the tween; backward ones only move values of a started tween.
    virtual void Goto(double e, bool forward) = 0;
    // Jumps to the end, starting first when needed, with OnStart/OnUpdate/OnComplete. Endless
    // tweens have no end: nothing happens.
    void CompleteNow();
    // Shows the start values of a started tween (a sequence moving back before it).
    virtual void ApplyStart() = 0;
    // Back to its state before its first cycle in a sequence: values at start, flags cleared.
    virtual void RewindForCycle();

protected:
    TweenCore() = default;
    // Captures the start values (and relative end values). Called once, before OnStart.
    virtual void Startup() {}
    // Runs a callback; false when the tween must stop now (owner gone: killed; or the
    // callback killed the tween).
    bool Fire(Callback& callback);
    bool Fire(Slot slot) { return callbacks_ ? Fire((*callbacks_).*slot) : !dead(); }
    void KillSilently() { killed = true; }
    // The eased fraction of cycle `loop` at in-cycle position `fraction` (Yoyo runs odd loops back).
    float EasedFraction(int loop, double fraction) const;
    // Cycle index and in-cycle fraction of played time e (e clamped to the length).
    void Locate(double e, int& loop, double& fraction) const;

private:
    std::unique_ptr<Callbacks> callbacks_;
    RefBase target_;
    bool hasTarget_ = false;
    const GameObject* targetGameObject_ = nullptr;

public:
    // Rarely set: kept behind the fields every frame reads.
    TweenId id;
};

// Played-time slack so that frames of 1/60 s add up to a whole second.
inline constexpr double kTimeEpsilon = 1e-6;

} // namespace engine::tween::detail

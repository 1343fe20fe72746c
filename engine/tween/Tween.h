#pragma once
// Handles to tweens, sequences and delayed calls. A handle is weak and null-safe: every
// operation on an empty, ended or killed tween does nothing (queries answer false).
//
//   engine::Tween t = engine::tween::LocalMove(transform(), {0, 2, 0}, 0.5f)
//                         .SetEase(engine::Ease::OutBack)
//                         .SetDelay(0.2f)
//                         .OnComplete(this, &Board::OnLanded);   // skipped once `this` is gone
//   t.Kill();
//
// Settings are read when the tween starts, so chain them in the creating expression.
// A tween never starts, applies or completes inside the call that creates it.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

namespace tween::detail {
class SequenceCore;
}

template <class Self>
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<tween::detail::TweenCore> core) : core_(std::move(core)) {}

    Self& SetEase(Ease ease) { return With([&](auto& t) { t.ease = ease; t.easeParams = {}; }); }
    // Overshoot for Back; amplitude for OutElastic and InOutFlash.
    Self& SetEase(Ease ease, float overshootOrAmplitude) {
        return With([&](auto& t) {
            t.ease = ease;
            t.easeParams = {};
            t.easeParams.overshootOrAmplitude = overshootOrAmplitude;
        });
    }
    // Period: for OutElastic a fraction of the duration; for InOutFlash the power.
    Self& SetEase(Ease ease, float amplitude, float period) {
        return With([&](auto& t) {
            t.ease = ease;
            t.easeParams = {amplitude, period};
        });
    }
    Self& SetDelay(float seconds) { return With([&](auto& t) { t.delay = seconds > 0 ? seconds : 0; }); }
    // Number of cycles (-1: endless; 0 and 1: once).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return With([&](auto& t) {
            t.loops = loops < 0 ? -1 : loops;
            t.loopType = type;
        });
    }
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true) { return With([&](auto& t) { t.relative = relative; }); }
    // True: advances on real time, ignoring the time scale.
    Self& SetUpdate(bool ignoreTimeScale) { return With([&](auto& t) { t.unscaled = ignoreTimeScale; }); }
    // Off keeps a completed tween alive (and active) until it is killed.
    Self& SetAutoKill(bool autoKill) { return With([&](auto& t) { t.autoKill = autoKill; }); }
    // Held weakly: the tween dies silently once the target is destroyed; KillTweensOf finds it.
    Self& SetTarget(const Object* target) { return With([&](auto& t) { t.SetTarget(target); }); }
    Self& SetId(TweenId id) { return With([&](auto& t) { t.id = std::move(id); }); }

    Self& OnStart(std::function<void()> fn) { return Bind(&Core::Callbacks::onStart, std::move(fn), nullptr); }
    Self& OnUpdate(std::function<void()> fn) { return Bind(&Core::Callbacks::onUpdate, std::move(fn), nullptr); }
    Self& OnComplete(std::function<void()> fn) { return Bind(&Core::Callbacks::onComplete, std::move(fn), nullptr); }
    // Bound to an owner: a member function or a callable. An engine Object owner is held weakly:
    // once it is destroyed the tween is killed silently.
    template <class T, class F>
    Self& OnStart(T* owner, F&& fn) { return Bind(&Core::Callbacks::onStart, Callable(owner, std::forward<F>(fn)), Weak(owner)); }
    template <class T, class F>
    Self& OnUpdate(T* owner, F&& fn) { return Bind(&Core::Callbacks::onUpdate, Callable(owner, std::forward<F>(fn)), Weak(owner)); }
    template <class T, class F>
    Self& OnComplete(T* owner, F&& fn) { return Bind(&Core::Callbacks::onComplete, Callable(owner, std::forward<F>(fn)), Weak(owner)); }

    // A paused tween stays alive (and active) until it is killed.
    void Pause() { With([](auto& t) { t.paused = true; }); }
    void Play() { With([](auto& t) { t.paused = false; }); }
    // Jumps to the end and runs OnComplete (OnStart first if it had not started). Endless
    // tweens have no end. Not for a tween inside a sequence.
    void Complete();
    // Ends it without completing and without callbacks. Not for a tween inside a sequence.
    void Kill();

    // Alive: not killed and not ended (a paused, delayed or kept completed tween is active).
    bool IsActive() const {
        auto t = core_.lock();
        return t && t->active();
    }
    bool IsPlaying() const {
        auto t = core_.lock();
        return t && t->active() && !t->root()->paused && !t->complete;
    }
    bool IsComplete() const {
        auto t = core_.lock();
        return t && t->active() && t->complete;
    }
    // One cycle (without loops) or all loops (-1 when endless); 0 for an empty handle.
    float Duration(bool includeLoops = true) const;
    // Played time after the delay, all loops counted.
    float Elapsed() const;

    std::shared_ptr<tween::detail::TweenCore> core() const { return core_.lock(); }

protected:
    using Core = tween::detail::TweenCore;

    template <class F>
    Self& With(F&& f) {
        if (auto t = core_.lock(); t && !t->killed) f(*t);
        return static_cast<Self&>(*this);
    }
    Self& Bind(Core::Slot slot, std::function<void()> fn, const Object* owner) {
        return With([&](auto& t) { (t.callbacks().*slot).Set(std::move(fn), owner); });
    }
    template <class T>
    static const Object* Weak(T* owner) {
        if constexpr (std::is_base_of_v<Object, T>)
            return owner;
        else
            return nullptr;
    }
    template <class T, class F>
    static std::function<void()> Callable(T* owner, F&& fn) {
        if constexpr (std::is_member_function_pointer_v<std::decay_t<F>>)
            return [owner, fn]() { (owner->*fn)(); };
        else
            return std::function<void()>(std::forward<F>(fn));
    }

    std::weak_ptr<tween::detail::TweenCore> core_;
};

// A tween or delayed call (or a sequence seen as a tween).
class Tween : public TweenHandle<Tween> {
public:
    using TweenHandle<Tween>::TweenHandle;
};

class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<tween::detail::TweenCore> core) : TweenHandle<Sequence>(std::move(core)) {}

    // After everything placed so far. A tween that started, was killed or is in another
    // sequence is refused (logged).
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence) { return Append(sequence.AsTween()); }
    // Parallel with the last placed item (tween, interval or callback).
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence) { return Join(sequence.AsTween()); }
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    template <class T, class F>
    Sequence& AppendCallback(T* owner, F&& fn) {
        return AppendCallbackBound(Callable(owner, std::forward<F>(fn)), Weak(owner));
    }

    Tween AsTween() const { return Tween(core_); }
    operator Tween() const { return AsTween(); }

private:
    Sequence& AppendCallbackBound(std::function<void()> fn, const Object* owner);
    std::shared_ptr<tween::detail::SequenceCore> sequence() const;
};

} // namespace engine

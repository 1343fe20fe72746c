/*
 * Moves tweens from a host's frame step to a callback or a write on a transform. Start makes sure
 * a host exists, opens the first pass unless a delay is pending, and appends the tween to the
 * registry. HostStep then calls Update, which by default turns elapsed time into a fraction and
 * the fraction into an eased value for Apply, where a kind writes its property. Ending a tween
 * just raises its stop flag; a later HostStep frees the slot. Callbacks may start or stop tweens
 * in the middle of a walk, so loops go by index and reread the count.
 */
#pragma once
// The design shared by the app's two UI tween engines (`TweenUI` and `TweenUi`): plain tween
// objects in one registry per engine and runtime, stepped once per frame by the engine's host
// component. `Traits` carries the few points where the two engines differ.
//
// Tweens are built by a factory, configured with chained setters that return the same tween,
// then started. A tween is shared: the registry keeps it while it runs, callers may keep the
// returned pointer to stop it later.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <functional>
#include <map>
#include <typeinfo>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "src/shell/tween/UiTweenEase.h"
#include "src/shell/tween/UiTweenTarget.h"

namespace shell {

// Traits must supply clampAfterAdvance as a compile-time constant, since it selects a branch with
// if constexpr, along with keepHost, hostName, the three kind names, AttachHost and
// LogTargetMissing.
template <class Traits>
class UiTweenEngine {
public:
    using Action = std::function<void()>;
    using EaseType = UiTweenEaseType;
    using EaseFunction = UiTweenEaseFunction;
    class Base;
    using Ptr = std::shared_ptr<Base>;

    // ---- state -------------------------------------------------------------------------
    // The registry and the host belong to the current runtime: they outlive scene loads (the
    // host is kept) and a new runtime starts with none.
    struct State {
        engine::Ref<engine::Behaviour> instance;
        // Set once the host has been found or created, so later starts skip the lookup by name.
        bool initialized = false;
        // The vector's size is capacity, not the number of tweens; the live entries are the first
        // `count` slots.
        std::vector<Ptr> registry = std::vector<Ptr>(100);
        int count = 0;
        // Frame times copied by HostStep before it steps the tweens. Between steps they keep the
        // last values.
        float deltaTime = 0;
        float realDeltaTime = 0;
    };
    // State is a distinct type for each Traits, which keeps the registries of the two engines
    // apart.
    static State& S() { return engine::ModuleState<State>::Get(); }

    // ---- tween base ----------------------------------------------------------------------
    class Base : public std::enable_shared_from_this<Base> {
    public:
        virtual ~Base() = default;

        // True from construction until Start, and again after the end. Raising it doesn't take the
        // tween out of the registry; HostStep does that when it next meets it.
        bool stop = true;
        // The base Update returns at once while this is set, so a pending delay is frozen as well
        // as the progress.
        bool paused = false;
        std::vector<std::string> tags;
        bool hasTags = false;
        float time = 0.5f;
        // Time into the current pass. A negative value is a pending delay: -0.3 means 0.3 still to
        // wait.
        float runningTime = 0;
        // Linear fraction of the pass; it counts down from 1 to 0 while `reverse` is set.
        float percentage = 0;
        float easevalue = 0;
        bool loop = false;
        // Adds a way back to the pass. Without `loop` the tween ends after one trip there and
        // back; with it the pair repeats.
        bool pingpong = false;
        engine::RefBase target;
        engine::Ref<engine::Transform> transform;
        EaseFunction ease = UiTweenEases::easeInOutQuad;
        bool reverse = false;
        bool useRealTime = false;
        // A natural end runs onComplete, then onFinal; Stop on a running tween runs onFinal, then
        // onStop. onStart belongs to the opening of a run and isn't repeated by loops.
        Action onStart, onComplete, onStop, onFinal, onUpdate, onRepeat, onReverse;

        // Virtual operations, in the engine's slot order.
        virtual void Init() {}
        virtual void Apply() {}
        // Stop calls this even when the tween has already ended, so an override must cope with
        // repeated calls.
        virtual void Cancel() {}
        // Puts settings back to their defaults for reuse but leaves the target and transform
        // alone. Kinds that override it call the parent version first and then clear their own
        // fields.
        virtual void Reset() {
            tags.clear();
            hasTags = false;
            runningTime = percentage = easevalue = 0;
            loop = pingpong = reverse = useRealTime = false;
            stop = true;
            time = 0.5f;
            ease = UiTweenEases::easeInOutQuad;
            onStart = onComplete = onStop = onFinal = onUpdate = onRepeat = onReverse = nullptr;
        }
        virtual void Updateable() {
            // Full when count equals the size: the first 100 tweens fit, and the 101st doubles the
            // room to 200.
            if (S().count == static_cast<int>(S().registry.size())) S().registry.resize(S().registry.size() * 2);
            // Gives the registry shared ownership, so a started tween lives on after the caller
            // drops its pointer. No search is made for an earlier entry, so start a tween once per
            // run.
            S().registry[S().count++] = this->shared_from_this();
        }
        virtual void Update() {
            if (paused) return;
            // The delay counts up to 0 and the overshoot is dropped. With a delay of 0.3 and
            // frames of 0.2 the time goes -0.3, -0.1, 0.1, and that last value is set to 0 as the
            // pass opens.
            if (runningTime < 0) {
                runningTime += FrameTime();
                if (runningTime >= 0) {
                    runningTime = 0;
                    BeginPass();
                }
                return;
            }
            // Both branches apply the current fraction and then advance, so the end value appears
            // on the step after time runs out. With a time of 0.5 and frames of 0.2, the steps
            // apply 0, 0.4, 0.8 and 1. The first branch limits the fraction right after advancing;
            // the second stores 1.2 and limits it at the start of the next step.
            if constexpr (Traits::clampAfterAdvance) {
                // On the way back this mirrors the curve instead of retracing it. For an ease that
                // squares its input, a fraction of 0.75 gives 1 - 0.25 * 0.25 = 0.9375, where the
                // other branch gives 0.5625.
                easevalue = reverse ? 1.0f - ease(1.0f - percentage) : ease(percentage);
                Apply();
                Run(onUpdate);
                if ((!reverse && percentage >= 1.0f) || (reverse && percentage <= 0.0f)) {
                    EndPass();
                } else {
                    runningTime += FrameTime();
                    // A zero time counts as a full fraction, which also avoids dividing by 0.
                    float f = time > 0 ? runningTime / time : 1.0f;
                    percentage = Clamp01(reverse ? 1.0f - f : f);
                }
            } else {
                // Decided before Apply and onUpdate run, so a callback that changes the fraction
                // or direction can't alter whether this step ends the pass.
                bool ended = reverse ? percentage <= 0.0f : percentage >= 1.0f;
                if (ended) percentage = Clamp01(percentage);
                easevalue = ease(percentage);
                Apply();
                Run(onUpdate);
                if (ended) {
                    EndPass();
                } else {
                    runningTime += FrameTime();
                    float f = time > 0 ? runningTime / time : 1.0f;
                    percentage = reverse ? 1.0f - f : f;
                }
            }
        }

        // ---- control ---------------------------------------------------------------------
        Ptr Start() {
            EnsureHost();
            ResolveTransform();
            stop = false;
            // With a delay pending, BeginPass is left to Update. Otherwise the first value is
            // applied here, before the caller gets the tween back. A zero-time tween without loop
            // or ping-pong also completes here and is registered already stopped.
            if (runningTime >= 0) BeginPass();
            Updateable();
            return this->shared_from_this();
        }
        Ptr Start(engine::Object* newTarget) {
            SetTarget(newTarget);
            return Start();
        }
        Ptr Start(engine::Object* newTarget, float delay) {
            SetTarget(newTarget);
            // A delay of 0 gives -0.0f, which still passes the `runningTime >= 0` test, so the
            // pass opens at once.
            runningTime = -delay;
            return Start();
        }
        // A literal 0 is ambiguous between this overload and the pointer one; write 0.0f.
        Ptr Start(float delay) {
            runningTime = -delay;
            return Start();
        }
        void Stop() {
            Cancel();
            if (!stop) {
                // Raised before the callbacks, so a Stop made from inside them doesn't run them a
                // second time. The end value isn't applied; the target stays where it is.
                stop = true;
                Run(onFinal);
                Run(onStop);
            }
            // Holds even if a callback started the tween again: it is stopped when this returns.
            stop = true;
        }
        void Finish() {
            if (stop) return;
            // Jumps to the end of the current direction, and with a pass under way Update applies
            // that value and closes the pass. A plain tween has then already ended, so Stop runs
            // no callbacks; a looping one is still live after EndPass and gets onFinal and onStop
            // from Stop.
            percentage = reverse ? 0.0f : 1.0f;
            Update();
            Stop();
        }
        void Pause() { paused = true; }
        void Unpause() { paused = false; }
        // Places the tween at a fraction without starting it: `stop` and the registry are
        // untouched. Init isn't called, so a vector kind uses its start and end as they stand. A
        // running tween is turned forward again with its time at 0.
        void SetProgress(float fraction) {
            ResolveTransform();
            runningTime = 0;
            reverse = false;
            percentage = Clamp01(fraction);
            easevalue = ease(percentage);
            Apply();
            Run(onUpdate);
        }

        bool HasTag(const std::string& tag) const {
            return std::find(tags.begin(), tags.end(), tag) != tags.end();
        }
        bool HasAnyTag(const std::vector<std::string>& query) const {
            for (const auto& t : query)
                if (HasTag(t)) return true;
            return false;
        }
        // Resolves the transform again on each call, so it doesn't stay with the former target.
        void SetTarget(engine::Object* newTarget) {
            target.ResetTo(newTarget);
            transform = ResolveUiTweenTransform(newTarget);
        }

        // Utilities kept for callers that chain tweens by hand.
        void Callback(const std::vector<Ptr>& tweens, int n) {
            for (int i = 0; i < n && i < static_cast<int>(tweens.size()); ++i) {
                if (!tweens[i]) continue;
                // A tween without a target of its own inherits this one's; one that has a target
                // keeps it.
                if (!tweens[i]->target) tweens[i]->SetTarget(target.object());
                tweens[i]->Start();
            }
        }
        static void Callback(const std::vector<Action>& actions, int n) {
            for (int i = 0; i < n && i < static_cast<int>(actions.size()); ++i)
                if (actions[i]) actions[i]();
        }
        template <class Arg>
        static void Callback(const std::vector<std::function<void(Arg)>>& actions, int n, Arg argument) {
            for (int i = 0; i < n && i < static_cast<int>(actions.size()); ++i)
                if (actions[i]) actions[i](argument);
        }
        // Appends to a vector whose size is capacity and whose live length is `used`, growing 1,
        // 2, 4, 8. The empty vector needs its own case because doubling 0 stays 0.
        template <class Item>
        static void AddToArray(std::vector<Item>& array, int& used, Item item) {
            if (array.empty()) array.resize(1);
            else if (used >= static_cast<int>(array.size())) array.resize(array.size() * 2);
            array[used++] = std::move(item);
        }

    protected:
        float FrameTime() const { return useRealTime ? S().realDeltaTime : S().deltaTime; }
        static float Clamp01(float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }
        static void Run(const Action& cb) {
            if (cb) cb();
        }
        void ResolveTransform() {
            // Fills in a transform when the target is live and none is held yet; one already found
            // isn't replaced.
            if (target && !transform) transform = ResolveUiTweenTransform(target.object());
        }

        // Opens a run; repeats and the way back don't come through here, so the ends stay as Init
        // fixed them. Init must come before Apply, because it reads the live property before the
        // first write. StopConflicting sits between them so that rivals have ended before this
        // tween writes.
        void BeginPass() {
            percentage = 0;
            reverse = false;
            Init();
            StopConflicting();
            // A zero-time pass goes straight to the end value. The Update after onStart then
            // closes it, which keeps the callback order onStart, onUpdate, onComplete.
            if (time == 0) percentage = 1;
            easevalue = ease(percentage);
            Apply();
            Run(onStart);
            if (time == 0) Update();
        }
        virtual void StopConflicting() {}

        void EndPass() {
            runningTime = 0;
            // Tested before `loop`, so with both set a cycle is forward, back, onRepeat. The
            // fraction stays at 1 here because the way back counts down from it.
            if (pingpong && !reverse) {
                reverse = true;
                Run(onReverse);
            } else if (loop) {
                reverse = false;
                // Without this a forward loop would still be at 1 and would end again on the next
                // step.
                percentage = 0;
                Run(onRepeat);
            } else {
                // Raised before the callbacks, so a Stop called from them finds the tween ended
                // and adds no onStop.
                stop = true;
                Run(onComplete);
                Run(onFinal);
            }
        }
    };

    // Chained setters common to every kind; each returns the tween as its own kind.
    template <class Self>
    class Chained : public Base {
    public:
        // The cast holds because Self is the class deriving from Chained<Self>. The tween must
        // already be owned by a shared_ptr, as the factories arrange, or shared_from_this throws;
        // setters therefore can't be used in a constructor.
        std::shared_ptr<Self> self() { return std::static_pointer_cast<Self>(this->shared_from_this()); }

        std::shared_ptr<Self> Once() { this->loop = this->pingpong = false; return self(); }
        std::shared_ptr<Self> Loop() { this->loop = true; return self(); }
        std::shared_ptr<Self> PingPong() { this->pingpong = true; return self(); }
        std::shared_ptr<Self> SetLoop(bool v) { this->loop = v; return self(); }
        std::shared_ptr<Self> SetPingPong(bool v) { this->pingpong = v; return self(); }
        std::shared_ptr<Self> RealTime() { this->useRealTime = true; return self(); }
        // The function must not be empty, since it is called without a check.
        std::shared_ptr<Self> Ease(EaseFunction f) { this->ease = std::move(f); return self(); }
        std::shared_ptr<Self> Ease(EaseType type) {
            this->ease = UiTweenEases::Function(static_cast<int>(type));
            return self();
        }
        // An authored curve, evaluated at the fraction.
        template <class Curve>
            requires requires(const Curve& c) { { c.Evaluate(0.0f) } -> std::convertible_to<float>; }
        // The constraint keeps lambdas away from this template. Without it a lambda would match
        // here exactly and win over the EaseFunction overload, which needs a conversion. The curve
        // is moved into the closure, so the ease doesn't depend on the caller's object.
        std::shared_ptr<Self> Ease(Curve curve) {
            this->ease = [curve = std::move(curve)](float t) { return static_cast<float>(curve.Evaluate(t)); };
            return self();
        }
        // Negative lengths become 0, the case BeginPass completes on the spot.
        std::shared_ptr<Self> Time(float seconds) { this->time = std::max(0.0f, seconds); return self(); }
        std::shared_ptr<Self> Tags(std::vector<std::string> list) {
            this->tags = std::move(list);
            this->hasTags = true;
            return self();
        }
        std::shared_ptr<Self> Target(engine::Object* object) { this->SetTarget(object); return self(); }
        std::shared_ptr<Self> OnStart(Action cb) { this->onStart = std::move(cb); return self(); }
        std::shared_ptr<Self> OnComplete(Action cb) { this->onComplete = std::move(cb); return self(); }
        std::shared_ptr<Self> OnStop(Action cb) { this->onStop = std::move(cb); return self(); }
        std::shared_ptr<Self> OnFinal(Action cb) { this->onFinal = std::move(cb); return self(); }
        std::shared_ptr<Self> OnUpdate(Action cb) { this->onUpdate = std::move(cb); return self(); }
        std::shared_ptr<Self> OnRepeat(Action cb) { this->onRepeat = std::move(cb); return self(); }
        std::shared_ptr<Self> OnReverse(Action cb) { this->onReverse = std::move(cb); return self(); }

        // These hide the Base overloads of the same name, so a chain that ends in Start keeps its
        // concrete type instead of falling back to Ptr.
        std::shared_ptr<Self> Start() { Base::Start(); return self(); }
        std::shared_ptr<Self> Start(engine::Object* t) { Base::Start(t); return self(); }
        std::shared_ptr<Self> Start(engine::Object* t, float delay) { Base::Start(t, delay); return self(); }
        std::shared_ptr<Self> Start(float delay) { Base::Start(delay); return self(); }
    };

    // A timer: completes once its running time reaches its time.
    class Delay : public Chained<Delay> {
    public:
        // Replaces the base step, so time isn't turned into a fraction and nothing is eased. A
        // start delay just lengthens the wait: going from -1 to a time of 0.5 takes 1.5.
        void Update() override {
            this->runningTime += this->FrameTime();
            if (this->runningTime >= this->time) {
                this->stop = true;
                Base::Run(this->onComplete);
                Base::Run(this->onFinal);
            }
        }
    };

    // A plain number from `start` to `end`.
    class Value : public Chained<Value> {
    public:
        float start = 0;
        float end = 1;
        std::function<void(float)> onUpdateFloat;

        // Assigned directly, since a chained setter needs an owning shared_ptr that doesn't exist
        // yet during construction.
        Value() { this->ease = UiTweenEases::linear; }
        std::shared_ptr<Value> From(float v) { start = v; return this->self(); }
        std::shared_ptr<Value> To(float v) { end = v; return this->self(); }
        using Chained<Value>::OnUpdate;
        // The using line keeps the callback without arguments visible beside this one. This one
        // runs from Apply, so it also gets the first value when the pass opens, where onUpdate
        // isn't run.
        std::shared_ptr<Value> OnUpdate(std::function<void(float)> cb) {
            onUpdateFloat = std::move(cb);
            return this->self();
        }
        void Apply() override {
            float value = start + (end - start) * this->easevalue;
            // Overwrites the eased fraction with the result: 10 to 20 at 0.25 stores 12.5. This
            // relies on Update, BeginPass and SetProgress recomputing easevalue before they call
            // Apply; two calls in a row would feed the result back in.
            this->easevalue = value;
            if (onUpdateFloat) onUpdateFloat(value);
        }
        void Reset() override {
            Base::Reset();
            start = 0;
            end = 1;
            onUpdateFloat = nullptr;
        }
    };

    // Kinds that run a three-component property of the target's transform.
    template <class Self>
    class Vector3Kind : public Chained<Self> {
    public:
        engine::Vector3 start, end;
        // Transforms to take the ends from. They are read when the pass opens, not when From or To
        // is called.
        engine::Ref<engine::Transform> startTransform, endTransform;
        // Set when the caller fixes that end of the axis. InitFrom fills the others from the live
        // value, and StopConflicting uses the flags to find overlaps.
        bool startx = false, starty = false, startz = false;
        bool endx = false, endy = false, endz = false;
        bool isLocal = true;
        // Takes precedence over isLocal in Move.
        bool isAnchored = false;
        engine::Vector3 valueVector3;
        std::function<void(engine::Vector3)> onUpdateVector3;

        std::shared_ptr<Self> FromX(float v) { start.x = v; startx = true; return this->self(); }
        std::shared_ptr<Self> FromY(float v) { start.y = v; starty = true; return this->self(); }
        std::shared_ptr<Self> FromZ(float v) { start.z = v; startz = true; return this->self(); }
        // Doesn't mark z, so the tween leaves z alone unless another setter claims it.
        std::shared_ptr<Self> From(float x, float y) { FromX(x); return FromY(y); }
        std::shared_ptr<Self> From(float x, float y, float z) { From(x, y); return FromZ(z); }
        std::shared_ptr<Self> From(engine::Vector3 v) { return From(v.x, v.y, v.z); }
        std::shared_ptr<Self> From(engine::Component* c) {
            startTransform = c ? c->transform() : nullptr;
            // With a null component the flags are still set, so `start` keeps the numbers it held
            // instead of taking the live value.
            startx = starty = startz = true;
            return this->self();
        }
        std::shared_ptr<Self> ToX(float v) { end.x = v; endx = true; return this->self(); }
        std::shared_ptr<Self> ToY(float v) { end.y = v; endy = true; return this->self(); }
        std::shared_ptr<Self> ToZ(float v) { end.z = v; endz = true; return this->self(); }
        std::shared_ptr<Self> To(float x, float y) { ToX(x); return ToY(y); }
        std::shared_ptr<Self> To(float x, float y, float z) { To(x, y); return ToZ(z); }
        std::shared_ptr<Self> To(engine::Vector3 v) { return To(v.x, v.y, v.z); }
        std::shared_ptr<Self> To(engine::Component* c) {
            endTransform = c ? c->transform() : nullptr;
            endx = endy = endz = true;
            return this->self();
        }
        std::shared_ptr<Self> Local() { isLocal = true; return this->self(); }
        std::shared_ptr<Self> Global() { isLocal = false; return this->self(); }
        std::shared_ptr<Self> SetLocal(bool v) { isLocal = v; return this->self(); }
        std::shared_ptr<Self> Anchored() { isAnchored = true; return this->self(); }
        using Chained<Self>::OnUpdate;
        // Called just before the write, with the value as interpolated; a rotation around a point
        // calls it after the turn instead.
        std::shared_ptr<Self> OnUpdate(std::function<void(engine::Vector3)> cb) {
            onUpdateVector3 = std::move(cb);
            return this->self();
        }

        void Reset() override {
            Base::Reset();
            startx = starty = startz = endx = endy = endz = false;
            startTransform = nullptr;
            endTransform = nullptr;
            isLocal = true;
            valueVector3 = {};
            onUpdateVector3 = nullptr;
        }

        // Compares start flags with start flags and end flags with end flags. Two ToX tweens
        // overlap; ToX and ToY don't.
        bool SharesAxisWith(const Vector3Kind& o) const {
            return (startx && o.startx) || (endx && o.endx) || (starty && o.starty) || (endy && o.endy) ||
                   (startz && o.startz) || (endz && o.endz);
        }

    protected:
        // Current value of the kind's property on `t`, in this tween's space.
        virtual engine::Vector3 Read(engine::Transform& t) const = 0;
        virtual void Write(engine::Transform& t, engine::Vector3 v) = 0;
        virtual const char* KindName() const = 0;

        // Fills unset axes from the current value, then lets whole-transform ends override.
        void InitFrom(engine::Vector3 current) {
            // For ToX(100) on a target at (10, 20, 0) this gives a start of (10, 20, 0) and an end
            // of (100, 20, 0).
            if (!startx) start.x = current.x;
            if (!starty) start.y = current.y;
            if (!startz) start.z = current.z;
            if (!endx) end.x = current.x;
            if (!endy) end.y = current.y;
            if (!endz) end.z = current.z;
            // Sampled through the kind's own Read, so the other transform is taken in the same
            // space as this tween's target.
            if (startTransform) start = Read(*startTransform);
            if (endTransform) end = Read(*endTransform);
            valueVector3 = start;
        }
        engine::Vector3 Interpolate(engine::Vector3 current) const {
            float e = this->easevalue;
            engine::Vector3 v;
            // An unclaimed axis passes the live value through, so other code can move y while this
            // tween runs x. The eased value isn't limited: from 0 to 100, an ease result of 1.1
            // gives 110, which lets a curve overshoot.
            v.x = (startx || endx || startTransform || endTransform) ? start.x + (end.x - start.x) * e : current.x;
            v.y = (starty || endy || startTransform || endTransform) ? start.y + (end.y - start.y) * e : current.y;
            v.z = (startz || endz || startTransform || endTransform) ? start.z + (end.z - start.z) * e : current.z;
            return v;
        }

        void Init() override {
            // Without a transform the ends keep their numbers, and Apply reports the missing
            // target.
            if (engine::Transform* t = this->transform.get()) InitFrom(Read(*t));
        }
        void Apply() override {
            engine::Transform* t = this->transform.get();
            if (!t) {
                Traits::LogTargetMissing(KindName());
                return;
            }
            engine::Vector3 v = Interpolate(Read(*t));
            valueVector3 = v;
            if (onUpdateVector3) onUpdateVector3(v);
            Write(*t, v);
        }
        // A new pass stops every other running, unpaused tween of the same kind on the same
        // transform that shares an axis with it.
        void StopConflicting() override {
            engine::Transform* t = this->transform.get();
            if (!this->target || !t) return;
            // Stop can run callbacks that grow the registry, so the slot and the count are read
            // afresh on each turn.
            for (int i = 0; i < S().count; ++i) {
                Base* other = S().registry[i].get();
                if (!other || other == this || other->stop || other->paused) continue;
                // The exact type match is what makes the static_cast below valid, since another
                // kind has a different Vector3Kind base.
                if (typeid(*other) != typeid(*this)) continue;
                auto* same = static_cast<Vector3Kind*>(other);
                if (same->transform.get() != t) continue;
                if (SharesAxisWith(*same)) same->Stop();
            }
        }
    };

    class Move : public Vector3Kind<Move> {
    public:
        bool snap = false;
        std::shared_ptr<Move> Snap() { snap = true; return this->self(); }
        std::shared_ptr<Move> SetSnap(bool v) { snap = v; return this->self(); }

    protected:
        engine::Vector3 Read(engine::Transform& t) const override {
            if (this->isAnchored) {
                engine::Vector2 a = UiTweenAnchoredPosition(t);
                // An anchored position has two components, so z is 0 here and is dropped again in
                // Write.
                return {a.x, a.y, 0};
            }
            return this->isLocal ? t.localPosition() : t.position();
        }
        void Write(engine::Transform& t, engine::Vector3 v) override {
            // nearbyint follows the current rounding mode, by default halves to even: 2.5 becomes
            // 2 and 3.5 becomes 4. Claimed axes are computed from the stored ends, so rounding
            // doesn't build up on them. Unclaimed axes are rounded too.
            if (snap) v = {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
            if (this->isAnchored) UiTweenSetAnchoredPosition(t, {v.x, v.y});
            else if (this->isLocal) t.SetLocalPosition(v);
            else t.SetPosition(v);
        }
        const char* KindName() const override { return Traits::moveName; }
    };

    class Rotate : public Vector3Kind<Rotate> {
    public:
        engine::Vector3 aroundPoint, aroundAxis;
        float aroundAngle = 0;
        bool rotateRound = false;
        bool disableFixing = false;

        // Switches Apply to turning about a point, after which start and end no longer drive the
        // motion. This marks no axes, so on its own it takes no part in the overlap test.
        std::shared_ptr<Rotate> Around(engine::Vector3 point, engine::Vector3 axis, float angle) {
            aroundPoint = point;
            aroundAxis = axis;
            aroundAngle = angle;
            rotateRound = true;
            return this->self();
        }
        // Needed for full turns: with fixing on, 0 to 360 has its end lowered to 0 and doesn't
        // move.
        std::shared_ptr<Rotate> DisableAngleFixing() { disableFixing = true; return this->self(); }

        void Reset() override {
            Vector3Kind<Rotate>::Reset();
            rotateRound = false;
            disableFixing = false;
        }

    protected:
        void Init() override {
            Vector3Kind<Rotate>::Init();
            // A fraction left from an earlier run would make the first step turn back by that
            // much.
            appliedAroundFraction_ = 0;
            if (disableFixing) return;
            // Comes after the base Init, because both ends must be filled in before they can be
            // compared.
            FixAngle(this->start.x, this->end.x);
            FixAngle(this->start.y, this->end.y);
            FixAngle(this->start.z, this->end.z);
        }
        void Apply() override {
            if (!rotateRound) {
                Vector3Kind<Rotate>::Apply();
                return;
            }
            engine::Transform* t = this->transform.get();
            if (!t) {
                Traits::LogTargetMissing(KindName());
                return;
            }
            // Each step turns by the growth of the eased fraction, so a pass turns by the angle.
            float step = this->easevalue - appliedAroundFraction_;
            // With an angle of 90 and eased values of 0.25 then 0.75, the second step is 0.5 and
            // turns by 45. When the eased value falls, as on the way back or at a repeat, the step
            // is negative and undoes the turn.
            appliedAroundFraction_ = this->easevalue;
            t->RotateAround(aroundPoint, aroundAxis, step * aroundAngle);
            // The outcome depends on where the transform already was, so the value is read back
            // instead of computed.
            this->valueVector3 = Read(*t);
            if (this->onUpdateVector3) this->onUpdateVector3(this->valueVector3);
        }
        engine::Vector3 Read(engine::Transform& t) const override {
            return this->isLocal ? t.localEulerAngles() : t.eulerAngles();
        }
        void Write(engine::Transform& t, engine::Vector3 v) override {
            if (this->isLocal) t.SetLocalEulerAngles(v);
            else t.SetEulerAngles(v);
        }
        const char* KindName() const override { return Traits::rotateName; }

    private:
        // Takes the shorter way round: lowers the start or the end by 360 when that is
        // strictly closer than both other pairings.
        static void FixAngle(float& s, float& e) {
            // From 350 to 10 the distances are 340, 20 and 700, so the start becomes -10. From 10
            // to 350 the end becomes -10 instead. From 0 to 180, `plain` and `lowEnd` tie at 180
            // and nothing changes. At most one shift of 360 is made.
            float plain = std::fabs(s - e);
            float lowStart = std::fabs((s - 360.0f) - e);
            float lowEnd = std::fabs(s - (e - 360.0f));
            if (lowStart < plain && lowStart < lowEnd) s -= 360.0f;
            else if (lowEnd < plain && lowEnd < lowStart) e -= 360.0f;
        }
        float appliedAroundFraction_ = 0;
    };

    class Scale : public Vector3Kind<Scale> {
    protected:
        engine::Vector3 Read(engine::Transform& t) const override { return t.localScale(); }
        void Write(engine::Transform& t, engine::Vector3 v) override { t.SetLocalScale(v); }
        const char* KindName() const override { return Traits::scaleName; }
    };

    // Reuse of tween objects by concrete type.
    class Pool {
    public:
        explicit Pool(int size = 32) : poolSize(size) {}
        int poolSize;

        // Files the tween under its dynamic type, with room for poolSize of each type; null or a
        // full shelf gives false. The object isn't reset. Hand in tweens that have left the
        // registry, or HostStep could go on stepping a pooled object.
        bool Put(Ptr object) {
            if (!object) return false;
            auto& item = items_[&typeid(*object)];
            if (static_cast<int>(item.size()) >= poolSize) return false;
            item.push_back(std::move(object));
            return true;
        }
        template <class T>
        std::shared_ptr<T> Get(const std::function<std::shared_ptr<T>()>& creator) {
            // Looks up exactly T, which is what makes the cast below valid. A reused object comes
            // back with its former settings, latest first. The creator must not be empty, as it is
            // called when nothing is stored.
            auto it = items_.find(&typeid(T));
            if (it == items_.end() || it->second.empty()) return creator();
            auto object = std::static_pointer_cast<T>(it->second.back());
            it->second.pop_back();
            return object;
        }

    private:
        struct TypeLess {
            // Ordered by before() because a type may have more than one type_info object, and
            // comparing addresses could split it over two keys.
            bool operator()(const std::type_info* a, const std::type_info* b) const { return a->before(*b); }
        };
        std::map<const std::type_info*, std::vector<Ptr>, TypeLess> items_;
    };

    // A stack for a single type with fixed room: the first `count` items are stored, and the slots
    // above are free.
    template <class T>
    class TypedPool {
    public:
        TypedPool(int size, std::function<std::shared_ptr<T>()> make) : items(size), creator(std::move(make)) {}
        std::vector<std::shared_ptr<T>> items;
        int count = 0;
        std::function<std::shared_ptr<T>()> creator;

        std::shared_ptr<T> Get() {
            // An empty pool without a creator gives null.
            if (count == 0) return creator ? creator() : nullptr;
            // Moved out so that the slot doesn't remain a second owner.
            return std::move(items[--count]);
        }
        bool Put(std::shared_ptr<T> item) {
            if (count >= static_cast<int>(items.size())) return false;
            items[count++] = std::move(item);
            return true;
        }
    };

    // ---- factories -----------------------------------------------------------------------
    static std::shared_ptr<Value> MakeValue(float time, float delay) {
        auto t = std::make_shared<Value>();
        t->time = std::max(0.0f, time);
        t->runningTime = -delay;
        return t;
    }
    template <class Kind>
    static std::shared_ptr<Kind> MakeVector(engine::Object* target, float time, float delay) {
        auto t = std::make_shared<Kind>();
        t->SetTarget(target);
        t->time = std::max(0.0f, time);
        t->runningTime = -delay;
        t->isLocal = true;
        t->ease = UiTweenEases::easeInOutQuad;
        return t;
    }
    static std::shared_ptr<Delay> MakeDelay(float time, Action action) {
        auto t = std::make_shared<Delay>();
        t->time = std::max(0.0f, time);
        // The action takes the onComplete slot, so a later OnComplete call replaces it.
        t->onComplete = std::move(action);
        return t;
    }

    // ---- queries and group control -------------------------------------------------------
    template <class Fn>
    static void ForRunning(Fn&& fn) {
        // Index loop: callbacks may append to the registry while we walk it.
        for (int i = 0; i < S().count; ++i) {
            // The copy keeps the tween alive even if fn causes its slot to change. Because the
            // count is reread, tweens appended by callbacks are visited in the same walk.
            Ptr keep = S().registry[i];
            if (keep && !keep->stop) fn(*keep);
        }
    }
    static bool SameTarget(const Base& t, engine::Object* target) {
        // Null matches nothing, so tweens without a target aren't swept up. This compares the
        // object given to SetTarget, not its transform.
        return target && t.target.object() == target;
    }

    static void Stop(engine::Object* target) {
        if (!target) return;
        ForRunning([&](Base& t) { if (SameTarget(t, target)) t.Stop(); });
    }
    static void Stop(engine::Object* target, const std::string& tag) {
        // An empty tag means no tag filter.
        if (tag.empty()) return Stop(target);
        ForRunning([&](Base& t) { if (SameTarget(t, target) && t.HasTag(tag)) t.Stop(); });
    }
    // An empty list matches nothing, unlike an empty tag in the overload above.
    static void Stop(const std::vector<std::string>& tagList) {
        ForRunning([&](Base& t) { if (t.HasAnyTag(tagList)) t.Stop(); });
    }
    // Tweens that have ended but still hold a slot get Cancel again, but no callbacks.
    static void StopAll() {
        for (int i = 0; i < S().count; ++i)
            if (Ptr keep = S().registry[i]) keep->Stop();
    }
    static void Finish(engine::Object* target) {
        if (!target) return;
        ForRunning([&](Base& t) { if (SameTarget(t, target)) t.Finish(); });
    }
    static void Finish(engine::Object* target, const std::string& tag) {
        if (tag.empty()) return Finish(target);
        ForRunning([&](Base& t) { if (SameTarget(t, target) && t.HasTag(tag)) t.Finish(); });
    }
    static void Pause(engine::Object* target) {
        for (int i = 0; i < S().count; ++i)
            if (S().registry[i] && SameTarget(*S().registry[i], target)) S().registry[i]->paused = true;
    }
    static void Unpause(engine::Object* target) {
        for (int i = 0; i < S().count; ++i)
            if (S().registry[i] && SameTarget(*S().registry[i], target)) S().registry[i]->paused = false;
    }
    static void Pause(engine::Object* target, const std::string& tag) {
        if (tag.empty()) return ForRunning([&](Base& t) { if (SameTarget(t, target)) t.paused = true; });
        ForRunning([&](Base& t) { if (SameTarget(t, target) && t.HasTag(tag)) t.paused = true; });
    }
    static void Unpause(engine::Object* target, const std::string& tag) {
        if (tag.empty()) return ForRunning([&](Base& t) { if (SameTarget(t, target)) t.paused = false; });
        ForRunning([&](Base& t) { if (SameTarget(t, target) && t.HasTag(tag)) t.paused = false; });
    }
    static void Pause(const std::vector<std::string>& tagList) {
        ForRunning([&](Base& t) { if (t.HasAnyTag(tagList)) t.paused = true; });
    }
    static void Unpause(const std::vector<std::string>& tagList) {
        ForRunning([&](Base& t) { if (t.HasAnyTag(tagList)) t.paused = false; });
    }
    static bool IsRunning(engine::Object* target, const std::string& tag) {
        engine::Transform* t = ResolveUiTweenTransform(target);
        // Matching goes by resolved transform, not by target object. Without this return, a null
        // result would match the tweens that have no transform.
        if (!t) return false;
        for (int i = 0; i < S().count; ++i) {
            Base* tw = S().registry[i].get();
            if (tw && tw->transform.get() == t && (tag.empty() || tw->HasTag(tag))) return true;
        }
        return false;
    }
    static bool IsRunning(const std::vector<std::string>& tagList) {
        if (tagList.empty()) return false;
        for (int i = 0; i < S().count; ++i) {
            Base* tw = S().registry[i].get();
            if (tw && !tw->stop && tw->HasAnyTag(tagList)) return true;
        }
        return false;
    }
    static void Iterate(engine::Object* target, const std::function<void(Base&)>& callback) {
        if (!callback) return;
        // A null target visits every running tween here, whereas in Stop and Finish it does
        // nothing.
        ForRunning([&](Base& t) { if (!target || SameTarget(t, target)) callback(t); });
    }
    // Stops every running tween of exactly type T on `target` except `keep`.
    template <class T>
    static void StopOthers(const Base* keep, engine::Object* target) {
        ForRunning([&](Base& t) {
            // T must be the concrete kind, since typeid compares unequal for a base class. A null
            // `keep` spares none.
            if (&t != keep && typeid(t) == typeid(T) && SameTarget(t, target)) t.Stop();
        });
    }

    // One frame: step the tweens present at the start, drop stopped ones, compact in order.
    static void HostStep() {
        State& s = S();
        // With nothing registered, the stored frame times aren't refreshed either.
        if (s.count < 1) return;
        s.deltaTime = ::engine::Time::deltaTime();
        // The cap limits the jump after a stall: a gap of 3 advances real-time tweens by 0.1.
        s.realDeltaTime = std::min(::engine::Time::unscaledDeltaTime(), 0.1f);
        // Tweens appended by callbacks during the loop sit at or beyond this index; they are kept
        // now and first stepped on the next frame.
        const int present = s.count;
        int kept = 0;
        for (int i = 0; i < s.count; ++i) {
            // A copy, not a reference, because a callback inside Update may start a tween and
            // reallocate the vector.
            Ptr tween = s.registry[i];
            if (!tween || tween->stop) continue;
            if (i < present) tween->Update();
            // kept never exceeds i, so a slot is overwritten only after it has been read. A tween
            // that ended in this very Update is still kept, and goes on the next step.
            s.registry[kept++] = std::move(tween);
        }
        // Clears the tail, so the registry gives up its hold on tweens that were dropped or moved
        // down.
        for (int i = kept; i < s.count; ++i) s.registry[i].reset();
        s.count = kept;
    }

private:
    static void EnsureHost() {
        if (S().initialized) return;
        // An object that already bears the host name is reused, and DontDestroyOnLoad is then not
        // called on it.
        engine::GameObject* host = engine::GameObject::Find(Traits::hostName);
        if (!host) {
            host = engine::GameObject::Create(Traits::hostName);
            if (Traits::keepHost) engine::DontDestroyOnLoad(host);
        }
        S().instance = Traits::AttachHost(host);
        S().initialized = true;
    }
};

} // namespace shell

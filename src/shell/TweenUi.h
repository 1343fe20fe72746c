/*
 * Binds the shared tween template to one set of traits and puts a short static front on it. The
 * factories return a shared tween for the caller to configure, and the control calls pick tweens
 * by target, by target and tag, or by tags alone. All of it forwards to static members of the
 * engine, so every caller works on the same state. A TweenUi component on the host object moves
 * that state forward from its Update.
 */
#pragma once
// The app's own UI tween engine: moves, rotates and scales objects, runs a number between two
// values and runs delayed callbacks. Its host object "Tween" is kept across scene loads, so
// the tweening library's kill-all at a scene load does not touch these tweens.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "src/shell/UiTweenEngine.h"

// Compile-time choices and hooks for the engine template. Statics of a class template belong to
// one instantiation, so an engine built on another traits type keeps its own tweens, host and
// clock apart from these.
struct TweenUiTraits {
    static constexpr const char* hostName = "Tween";
    static constexpr bool keepHost = false;
    // Backward: ease(fraction); the fraction is clamped only at the end of a pass.
    static constexpr bool clampAfterAdvance = false;
    static constexpr const char* moveName = "TweenMove";
    static constexpr const char* rotateName = "TweenRotate";
    static constexpr const char* scaleName = "TweenScale";
    // Returns the TweenUi already on the host or adds one. Reusing it matters, because each extra
    // component would step the shared engine once more per frame.
    static engine::Behaviour* AttachHost(engine::GameObject* host);
    // The kind is ignored, so a missing target leaves no log line.
    static void LogTargetMissing(const char* kind);
};

// Holds no data of its own: the component exists to receive Update, and the rest is aliases and
// static forwards.
class TweenUi : public engine::Behaviour {
public:
    using Engine = shell::UiTweenEngine<TweenUiTraits>;
    using Base = Engine::Base;
    using TweenDelay = Engine::Delay;
    using TweenValue = Engine::Value;
    template <class Self>
    using TweenVector3 = Engine::Vector3Kind<Self>;
    using TweenMove = Engine::Move;
    using TweenRotate = Engine::Rotate;
    using TweenScale = Engine::Scale;
    using EaseType = shell::UiTweenEaseType;
    using Ease = shell::UiTweenEases;
    using Pool = Engine::Pool;
    template <class T>
    using TypedPool = Engine::template TypedPool<T>;

    // One engine step per frame for all tweens together, not just those of this object.
    void Update() override { Engine::HostStep(); }

    // Returned by reference, so a caller can also replace the engine's host through it.
    static engine::Ref<engine::Behaviour>& instance() { return Engine::instance; }
    static bool initialized() { return Engine::initialized; }
    static int count() { return Engine::count; }
    static float deltaTime() { return Engine::deltaTime; }
    static float realDeltaTime() { return Engine::realDeltaTime; }

    // Takes no object, unlike Move, Rotate and Scale; the number reaches the caller through the
    // callbacks set on the tween.
    static std::shared_ptr<TweenValue> Value(float time, float delay) { return Engine::MakeValue(time, delay); }
    static std::shared_ptr<TweenMove> Move(engine::Object* target, float time, float delay) {
        return Engine::MakeVector<TweenMove>(target, time, delay);
    }
    static std::shared_ptr<TweenRotate> Rotate(engine::Object* target, float time, float delay) {
        return Engine::MakeVector<TweenRotate>(target, time, delay);
    }
    static std::shared_ptr<TweenScale> Scale(engine::Object* target, float time, float delay) {
        return Engine::MakeVector<TweenScale>(target, time, delay);
    }
    // The action is taken by value and moved on, which spares a second copy of whatever it
    // captures.
    static std::shared_ptr<TweenDelay> Delay(float time, Engine::Action action) {
        return Engine::MakeDelay(time, std::move(action));
    }

    static void Stop(engine::Object* target) { Engine::Stop(target); }
    static void Stop(engine::Object* target, const std::string& tag) { Engine::Stop(target, tag); }
    // Names no target, so it cannot be limited to one object; use the overload with target and tag
    // for that. The same holds for the tag-list forms of Pause, Unpause and IsRunning.
    static void Stop(const std::vector<std::string>& tags) { Engine::Stop(tags); }
    static void StopAll() { Engine::StopAll(); }
    static void Finish(engine::Object* target) { Engine::Finish(target); }
    static void Finish(engine::Object* target, const std::string& tag) { Engine::Finish(target, tag); }
    static void Pause(engine::Object* target) { Engine::Pause(target); }
    static void Unpause(engine::Object* target) { Engine::Unpause(target); }
    static void Pause(engine::Object* target, const std::string& tag) { Engine::Pause(target, tag); }
    static void Unpause(engine::Object* target, const std::string& tag) { Engine::Unpause(target, tag); }
    static void Pause(const std::vector<std::string>& tags) { Engine::Pause(tags); }
    static void Unpause(const std::vector<std::string>& tags) { Engine::Unpause(tags); }
    static bool IsRunning(engine::Object* target, const std::string& tag) { return Engine::IsRunning(target, tag); }
    static bool IsRunning(const std::vector<std::string>& tags) { return Engine::IsRunning(tags); }
    // The callback gets each tween by mutable reference and can change it in place.
    static void Iterate(engine::Object* target, const std::function<void(Base&)>& callback) {
        Engine::Iterate(target, callback);
    }
    // Hands out a reference to the engine's own list, not a copy, so do not hold on to it across
    // calls that start or stop tweens. The used count comes back separately; do not take the
    // vector's size for it.
    static const std::vector<Engine::Ptr>& GetTweens(int& usedCount) { return Engine::GetRegistry(usedCount); }
    // The enum is turned into its number, so both overloads end in the same lookup.
    static shell::UiTweenEaseFunction GetEaseFunction(EaseType type) {
        return Ease::Function(static_cast<int>(type));
    }
    static shell::UiTweenEaseFunction GetEaseFunction(int type) { return Ease::Function(type); }
};

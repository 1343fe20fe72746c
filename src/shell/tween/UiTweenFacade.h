/*
 * Forwards static calls to UiTweenEngine<Traits> and holds no state of its own. The getters read
 * the state behind Engine::S(), while the factories, stops, pauses and queries go to the engine's
 * functions of the same purpose. The class is also a Behaviour, so an object of a derived class
 * can sit in a scene, where Update drives the engine through HostStep.
 */
#pragma once
// The static operations of a UI tween engine (factories, group stops, pauses and queries), shared by
// TweenUI and TweenUi; each engine adds the names of its own tween kinds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "src/shell/tween/UiTweenEngine.h"

namespace shell {

// Traits selects the engine. Facades with different Traits are separate classes that call separate
// engine instantiations.
template <class Traits>
class UiTweenFacade : public engine::Behaviour {
public:
    using Engine = UiTweenEngine<Traits>;
    using Base = typename Engine::Base;
    using EaseType = UiTweenEaseType;
    using Ease = UiTweenEases;
    using Pool = typename Engine::Pool;
    // Both typename and the inner template keyword are needed because Engine depends on Traits;
    // without them the compiler could not read TypedPool<T> as a template type.
    template <class T>
    using TypedPool = typename Engine::template TypedPool<T>;

    // Every live host steps the whole registry once per frame.
    void Update() override { Engine::HostStep(); }

    // Returned by reference, so a caller can also replace the stored host through it; the four
    // getters below return plain copies.
    static engine::Ref<engine::Behaviour>& instance() { return Engine::S().instance; }
    static bool initialized() { return Engine::S().initialized; }
    static int count() { return Engine::S().count; }
    static float deltaTime() { return Engine::S().deltaTime; }
    static float realDeltaTime() { return Engine::S().realDeltaTime; }

    // The result types in these factories are written with typename Engine:: because the functions
    // carry the same names as the engine's tween types.
    static std::shared_ptr<typename Engine::Value> Value(float time, float delay) { return Engine::MakeValue(time, delay); }
    // Move, Rotate and Scale go through the same MakeVector; the type argument alone decides which
    // kind is made.
    static std::shared_ptr<typename Engine::Move> Move(engine::Object* target, float time, float delay) {
        return Engine::template MakeVector<typename Engine::Move>(target, time, delay);
    }
    static std::shared_ptr<typename Engine::Rotate> Rotate(engine::Object* target, float time, float delay) {
        return Engine::template MakeVector<typename Engine::Rotate>(target, time, delay);
    }
    static std::shared_ptr<typename Engine::Scale> Scale(engine::Object* target, float time, float delay) {
        return Engine::template MakeVector<typename Engine::Scale>(target, time, delay);
    }
    // The action is taken by value and moved on, so passing a temporary costs no extra copy.
    static std::shared_ptr<typename Engine::Delay> Delay(float time, typename Engine::Action action) {
        return Engine::MakeDelay(time, std::move(action));
    }

    static void Stop(engine::Object* target) { Engine::Stop(target); }
    static void Stop(engine::Object* target, const std::string& tag) { Engine::Stop(target, tag); }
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
    // The callback gets a non-const Base&, so it can change a tween as well as read it.
    static void Iterate(engine::Object* target, const std::function<void(Base&)>& callback) {
        Engine::Iterate(target, callback);
    }
};

} // namespace shell

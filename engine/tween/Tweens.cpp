/*
 * Builds tween cores, gives them to the manager and returns handles made from weak references. The
 * factories end in Register, which makes sure a system drives the manager before it adds the core.
 * The kill functions forward to the manager.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Math.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweener.h"

namespace engine::tween {

Tween Register(std::shared_ptr<detail::TweenCore> core, float duration, const Object* target) {
    TweenSystem::EnsureRegistered();
    // Negative and NaN durations both fail the comparison and become 0.
    core->duration = duration > 0 ? duration : 0;
    // A null target leaves one already set on the core in place.
    if (target) core->SetTarget(target);
    // The handle has to be made first, as the move below empties `core`.
    Tween handle{std::weak_ptr<detail::TweenCore>(core)};
    TweenManager::Instance().Add(std::move(core));
    return handle;
}

template <class T>
Tween To(const Object* target, std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    // The value tweener calls both without checking them, so an empty one is turned away here and
    // nothing is registered.
    if (!getter || !setter) return Tween();
    return Register(std::make_shared<detail::ValueTweener<T>>(std::move(getter), std::move(setter), endValue), duration,
                    target);
}

// The template body is visible only here, so other sources can link just these four types.
template Tween To<float>(const Object*, std::function<float()>, std::function<void(float)>, float, float);
template Tween To<Vector2>(const Object*, std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween To<Vector3>(const Object*, std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween To<Color>(const Object*, std::function<Color()>, std::function<void(Color)>, Color, float);

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    return DelayedCall(nullptr, delay, std::move(callback), ignoreTimeScale);
}

Tween DelayedCall(const Object* owner, float delay, std::function<void()> callback, bool ignoreTimeScale) {
    auto core = std::make_shared<detail::DelayTweener>();
    core->ease = Ease::Linear;
    core->unscaled = ignoreTimeScale;
    core->callbacks().onStepComplete.Set(std::move(callback), owner);
    // The delay is passed as the duration, so loops space the calls: a delay of 2 with 3 loops
    // runs at 2, 4 and 6 seconds. The owner is bound to the callback and not set as target, so the
    // kill by target does not match it.
    return Register(std::move(core), delay, nullptr);
}

engine::Sequence NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    Tween handle = Register(core, 0, nullptr);
    return engine::Sequence(std::weak_ptr<detail::TweenCore>(handle.core()));
}

int KillAll() { return TweenManager::Instance().KillAll(); }
int KillTweensOf(const Object* target) { return TweenManager::Instance().KillTarget(target); }
int KillById(const TweenId& id) { return TweenManager::Instance().KillId(id); }

void Init() { TweenSystem::EnsureRegistered(); }

} // namespace engine::tween

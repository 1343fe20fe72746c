#pragma once
// Creating and ending tweens. Every function here returns at once; the tween starts in a
// later tween phase (after its delay) and captures its start value then.
//
//   auto fade = engine::tween::To<float>(
//       renderer, [renderer] { return renderer->color.a; },
//       [renderer](float a) { renderer->color.a = a; }, 0.0f, 0.3f);
//
// The getter and setter run only while `target` is alive, so they may capture it raw.
// Transform kinds live in TransformTweens.h; other modules add theirs the same way (see the
// team note on tween kinds).

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenTypes.h"

namespace engine {
class Object;
}

namespace engine::tween {

// Starts tracking a new tween core (for kinds defined outside this module).
Tween Register(std::shared_ptr<detail::TweenCore> core, float duration, const Object* target);

// A value through a getter and a setter; T is float, Vector2, Vector3 or Color.
template <class T>
Tween To(const Object* target, std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
template <class T>
Tween To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    return To<T>(nullptr, std::move(getter), std::move(setter), endValue, duration);
}

// Runs `callback` after `delay` seconds, on real time unless told otherwise. SetLoops(-1)
// repeats it every `delay` seconds (at most once per frame).
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
// Bound to an owner: skipped and killed once the owner is destroyed.
Tween DelayedCall(const Object* owner, float delay, std::function<void()> callback, bool ignoreTimeScale = true);

// An empty sequence; fill it in the same call chain.
engine::Sequence NewSequence();

// Kill without completing: no OnComplete, no other callback.
int KillAll();
// Every tween whose target is `target`; for a game object also those of its components.
int KillTweensOf(const Object* target);
int KillById(const TweenId& id);

// Default settings: nothing to set up beyond the defaults (ease OutQuad, auto-kill on, no
// capacity limit); makes sure the frame loop drives tweens.
void Init();

} // namespace engine::tween

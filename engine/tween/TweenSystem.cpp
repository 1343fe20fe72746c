/*
 * Connects the tween manager to the runtime: each tween phase runs one update with scaled and
 * unscaled time, and shutdown kills the remaining tweens.
 */
#include "engine/tween/TweenSystem.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

void TweenSystem::OnTweens() { TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenSystem::OnShutdown() { TweenManager::Instance().KillAll(); }

void TweenSystem::EnsureRegistered() {
    Runtime* runtime = Runtime::current();
    if (!runtime || runtime->isShutDown()) return;
    // A second instance would run the manager's update twice per frame.
    if (!runtime->GetSystem<TweenSystem>()) runtime->AddSystem(std::make_unique<TweenSystem>());
}

} // namespace engine::tween

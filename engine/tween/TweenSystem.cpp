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
    // The common case: the system is already there.
    static Runtime* lastRuntime = nullptr;
    static TweenSystem* lastSystem = nullptr;
    if (runtime == lastRuntime && lastSystem) {
        for (System* s : runtime->systems())
            if (s == lastSystem) return;
    }
    TweenSystem* system = runtime->GetSystem<TweenSystem>();
    if (!system) system = runtime->AddSystem(std::make_unique<TweenSystem>());
    lastRuntime = runtime;
    lastSystem = system;
}

} // namespace engine::tween

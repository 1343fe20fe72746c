/*
 * Advances animators, then particle systems, and samples trails in a later phase. Each loop walks
 * a copy of the active list and checks every item against the live list just before use, because
 * one item's callbacks can remove another.
 */
#include "engine/render/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {
// Callbacks may enable or destroy others; iterate a copy and skip the ones gone meanwhile.
template <class T>
bool StillRunning(const T* item, const std::vector<T*>& live) {
    return item->alive() && !item->runtimeState().destroying && std::find(live.begin(), live.end(), item) != live.end();
}
} // namespace

void AnimationSystem::OnAnimators() {
    const std::vector<Animator*> animators = Animator::ActiveAnimators();
    for (Animator* a : animators)
        if (StillRunning(a, Animator::ActiveAnimators()))
            a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    // Copied after the animators have run, so a system that an animation event enables can still
    // advance this frame; an animator enabled that way waits for the next.
    const std::vector<ParticleSystem*> systems = ParticleSystem::ActiveSystems();
    for (ParticleSystem* s : systems)
        if (StillRunning(s, ParticleSystem::ActiveSystems())) s->Advance(Time::deltaTime());
}

void AnimationSystem::OnAfterLateUpdate() {
    const std::vector<TrailRenderer*> trails = TrailRenderer::ActiveTrails();
    for (TrailRenderer* t : trails)
        if (StillRunning(t, TrailRenderer::ActiveTrails())) t->Sample(Time::time());
}

} // namespace engine

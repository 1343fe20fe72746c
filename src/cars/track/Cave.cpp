/*
 * Drives the cave's fade through two animator bools and can rebind the bats' animators.
 * EnterCave() and ExitCave() both go through SetFade(), and the method table offers them by name
 * along with RebindBatsAnimators().
 */
#include "src/cars/track/Cave.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/render/Animator.h"

namespace cars::track {

void Cave::Start() { _animator = GetComponent<engine::Animator>(); }

// Writes both bools on each call, as opposites, so a fade in never stays requested beside a fade
// out. EnterCave() gives ShouldFadeOut true and ShouldFadeIn false.
void Cave::SetFade(bool fadeOut) {
    engine::Animator* animator = _animator.get();
    if (!animator) return;
    animator->SetBool("ShouldFadeOut", fadeOut);
    animator->SetBool("ShouldFadeIn", !fadeOut);
}

void Cave::EnterCave() { SetFade(true); }

void Cave::ExitCave() { SetFade(false); }

void Cave::RebindBatsAnimators() {
    for (const auto& bat : batAnimators)
        if (engine::Animator* a = bat.get()) a->Rebind();
}

const engine::MethodTable* Cave::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("EnterCave", &Cave::EnterCave)
                                                 .Add("ExitCave", &Cave::ExitCave)
                                                 .Add("RebindBatsAnimators", &Cave::RebindBatsAnimators);
    return &table;
}

} // namespace cars::track

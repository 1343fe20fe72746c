/*
 * Plays and mutes one animator layer, picked by layerId, through methods registered by name; each
 * does nothing while the Animator reference is empty.
 */
#include "src/shell/menu/ColoringAttraction.h"

#include "engine/core/MethodTable.h"

void ColoringAttraction::SetLayerWeightZero() {
    if (engine::Animator* a = _animator.get()) a->SetLayerWeight(layerId, 0);
}

void ColoringAttraction::SetLayerWeightOne() {
    engine::Animator* a = _animator.get();
    if (!a) return;
    // The clip starts before the weight goes up, so the layer is already playing it when it begins
    // to show.
    a->Play("CatShakingHead-1", layerId);
    a->SetLayerWeight(layerId, 1);
}

void ColoringAttraction::PlayButtonAnimation() {
    if (engine::Animator* a = _animator.get()) a->Play("ButtonsScale");
}

const engine::MethodTable* ColoringAttraction::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable())
            .Add("SetLayerWeightZero", &ColoringAttraction::SetLayerWeightZero)
            .Add("SetLayerWeightOne", &ColoringAttraction::SetLayerWeightOne)
            .Add("PlayButtonAnimation", &ColoringAttraction::PlayButtonAnimation);
    return &table;
}

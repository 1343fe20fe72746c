#pragma once
// Animation hooks of the coloring book's menu tile, called by its animation events and buttons.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

class ColoringAttraction : public engine::Behaviour {
public:
    int layerId = 0;
    engine::Ref<engine::Animator> _animator;

    void Awake() override { _animator = GetComponent<engine::Animator>(); }
    void SetLayerWeightZero();
    void SetLayerWeightOne();
    void PlayButtonAnimation();

    const engine::MethodTable* methodTable() const override;
};

#pragma once
// On the animal's sleep state: the awake layer stops showing.

#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"

class SetToSleep : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        if (animator.layerCount() > 1) animator.SetLayerWeight(1, 0);
    }
};

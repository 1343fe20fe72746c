#pragma once
// Fires one trigger on an animator (a placed object wakes another part of the picture).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

class SetAnimationTrigger : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    std::string animatorTrigger;

    void SetTrigger() {
        if (engine::Animator* a = animator.get(); a && !animatorTrigger.empty()) a->SetTrigger(animatorTrigger);
    }
};

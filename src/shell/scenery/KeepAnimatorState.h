#pragma once
// Keeps an animator's state through disabling (the engine's animators always keep it) and
// rebinds it whenever the object is enabled or disabled.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

class KeepAnimatorState : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;

    void Awake() override { _animator = GetComponent<engine::Animator>(); }
    void OnEnable() override { Rebind(); }
    void OnDisable() override { Rebind(); }

private:
    void Rebind() {
        if (engine::Animator* a = _animator.get()) a->Rebind();
    }
};

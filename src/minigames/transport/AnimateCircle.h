#pragma once
// The circle in the middle of the screen in which the objects pop up.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

class AnimateCircle : public engine::Behaviour {
public:
    static inline engine::Ref<AnimateCircle> instance;

    void Awake() override {
        if (!instance) instance = this;
        _animCircle = gameObject()->GetComponent<engine::Animator>();
    }
    void StartAnimate() {
        if (engine::Animator* a = _animCircle.get()) {
            a->ResetTrigger("Hide");
            a->Play("BeginCircleShow");
        }
    }
    void StopAnimate() {
        if (engine::Animator* a = _animCircle.get()) a->SetTrigger("Hide");
    }

private:
    engine::Ref<engine::Animator> _animCircle;
};

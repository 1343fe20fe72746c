#pragma once
// The menu's exit popup (opened by the back key) and its sad animation.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "src/shell/popups/BasePopup.h"

class ExitPopup : public BasePopup {
public:
    // The popup's button.
    void Quit();
    const engine::MethodTable* methodTable() const override;
};

class ExitAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;
    void Awake() override;
    void Start() override;
};

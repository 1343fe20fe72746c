#pragma once
// The menu's rate button; hidden until the rate manager shows it.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

class RateBtn : public engine::Behaviour {
public:
    static inline engine::Ref<RateBtn> instance;
    std::function<void()> onShowRate;
    std::function<void()> onHideRate;

    void Awake() override;
    void OnDestroy() override;
    void OnPress();
    void Show();
    void Hide();

    const engine::MethodTable* methodTable() const override;
};

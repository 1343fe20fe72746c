#pragma once
// A button that pulses in size: grows by `delta` and back, 0.7 s each way, until stopped.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class ButtonAnimation : public engine::Behaviour {
public:
    float delta = 100;
    engine::Vector2 _defaultState;
    engine::Vector2 _scaledState;
    engine::Ref<engine::RectTransform> button;

    void Start() override;
    void ScaleAnimation();
    void StopAnimation();

    const engine::MethodTable* methodTable() const override;

private:
    void ShrinkBack();
};

#pragma once
// The frame that marks the current game's button: the marked button stands a little higher
// and larger than the others.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class SelecterMove : public engine::Behaviour {
public:
    static inline engine::Ref<SelecterMove> instance;
    static constexpr float kTweenTime = 0.3f;

    engine::Ref<engine::RectTransform> selecter;
    std::vector<engine::Ref<engine::RectTransform>> transformButtons;
    float initialYPosition = 0;
    int _previousButtonId = 0;

    void Start() override;
    void MoveSelecter(int buttonId);

private:
    engine::RectTransform* Button(int id) const;
};

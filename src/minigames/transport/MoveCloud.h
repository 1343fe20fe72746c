#pragma once
// Clouds that drift to the left edge and then cross the sky again and again.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

class MoveCloud : public engine::Behaviour {
public:
    static inline engine::Ref<MoveCloud> instance;
    static constexpr float kLeftX = -16.0f;
    static constexpr float kRightX = 16.0f;
    static constexpr float kCrossing = 64.0f;

    std::vector<engine::Ref<engine::Transform>> clouds;

    void Awake() override {
        if (!instance) instance = this;
    }
    void FirstMove();
    // The registered clouds drift, or are hidden when the game has none.
    static void Use(bool useClouds);

private:
    std::vector<engine::Tween> _loopTweens;
};

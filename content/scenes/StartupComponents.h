#pragma once
// The start-up scenes' own small steps.

#include "engine/core/Behaviour.h"

namespace playroom::content {

// Loads the next scene in build order after `seconds` of real time.
class AdvanceAfter : public engine::Behaviour {
public:
    float seconds = 1.0f;
    void Start() override;

private:
    engine::Routine Advance();
};

// Hands over from the entry scene to the menu through the scene manager.
class EnterMenu : public engine::Behaviour {
public:
    void Start() override;
};

} // namespace playroom::content

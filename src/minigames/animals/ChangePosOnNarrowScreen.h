#pragma once
// Where an animal's home is on narrow screens.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class ChangePosOnNarrowScreen : public engine::Behaviour {
public:
    engine::Vector2 replacePosition;
};

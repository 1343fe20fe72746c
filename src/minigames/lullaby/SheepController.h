#pragma once
// One sheep of the lullaby: walks along a path after a delay, and can be sent back.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

class SheepController : public engine::Behaviour {
public:
    void MoveSheep(const std::vector<engine::Vector3>& paths, float delay, float duration);
    void ResetSheep();

private:
    engine::Tween _walk;
};

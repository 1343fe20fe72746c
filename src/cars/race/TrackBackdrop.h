#pragma once
// Values the generator reads from the backdrop template at start-up: spacing and count of the
// backdrop copies it lays, their y, and the sky gradient it paints.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace cars::race {

class BackgroundPiece : public engine::Behaviour {
public:
    float length = 60;
    int onSceneCount = 4;
    float positionY = 0;
    engine::Color botColor{0.6f, 0.85f, 1, 1};
    engine::Color topColor{0.3f, 0.55f, 0.95f, 1};
};

} // namespace cars::race

#pragma once
// A marker that only a scene editor would draw; the app ignores it.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace cars::race {

class GizmoPoint : public engine::Behaviour {
public:
    float radius = 0.02f;
    float boxSize = 1;
    engine::Color color{0, 1, 1, 1};
};

} // namespace cars::race

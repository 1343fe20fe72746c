#pragma once
// Pushes the Rigidbody2D on its object every physics step while enabled: `force` in world
// space, `relativeForce` in the body's frame, and `torque`.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class ConstantForce2D : public Behaviour {
public:
    Vector2 force;
    Vector2 relativeForce;
    float torque = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

    // Module internals: applied before each step.
    void Apply();
};

} // namespace engine

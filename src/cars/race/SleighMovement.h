#pragma once
// Drives a sleigh by taps on the screen halves: the half it is heading to accelerates, the other
// brakes, and a release lets it coast. The drive force ramps up and dies away instead of jumping,
// the tilt is held within a limit, and in the air the sleigh levels out.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ConstantForce2D;
class Rigidbody2D;
} // namespace engine

namespace cars::race {

class SleighDirection;
class SleighDrag;
class SleighOnGround;

class SleighMovement : public engine::Behaviour {
public:
    bool isAccelerate = false;
    bool isBreak = false;
    float _maxForce = 20;
    float _maxSpeed = 10;
    float _maxAngle = 60;
    float _backwardTorqueForce = 1;
    // Below this x speed a brake holds no force, so a braked sleigh comes to rest and turns.
    static constexpr float kStopSpeed = 0.5f;

    void Start() override;
    // Pointers are read every frame and the force applied at physics steps, so a tap made in a
    // frame without a physics step is not lost.
    void Update() override;
    void FixedUpdate() override;

    // A tap at screen point `tap`: accelerate or brake by its half of the screen.
    void UpdateAccelerateAndBreak(engine::Vector2 tap);
    void ReleasePedals() { isAccelerate = isBreak = false; }
    void UpdateConstantForce();
    void FixRotation();

private:
    engine::Ref<engine::ConstantForce2D> _constantForce2D;
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
    engine::Ref<SleighOnGround> _sleighOnGround;
    engine::Ref<SleighDrag> _sleighDrag;
    engine::Ref<SleighDirection> _sleighDirection;
};

} // namespace cars::race

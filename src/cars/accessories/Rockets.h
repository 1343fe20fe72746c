#pragma once
// Rocket flames on a part of the car: the flame animator's value follows the car's speed, and the
// rockets may turn round while the car drives backward.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Rigidbody2D;
} // namespace engine

namespace cars::core {
class CarWheel;
}

namespace cars::accessories {

class Rockets : public engine::Behaviour {
public:
    // Cars whose motor limit is below this are slow types that reach full flames sooner.
    static constexpr float kSlowCarMotorSpeed = 800;
    static constexpr float kSlowCarFullPowerSpeed = 12;
    static constexpr float kTurnFactor = 0.03f;

    float power = 0;
    float maxSpeed = 30;
    std::string animatorStateName = "Value";
    bool shouldRotateOnMove = false;
    engine::Ref<core::CarWheel> _carWheel;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Rigidbody2D> _rigidBody2D;
    float _rotateAngle = 180;

    void Start() override;
    void FixedUpdate() override;
};

} // namespace cars::accessories

#pragma once
// A wheel animal on a visible spring: on a track the wheel's suspension pulses softer and harder in
// an endless loop (deeper while the car runs fast), and the spring sprite stretches with the wheel's
// travel. In the garage the pulse rests.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
class WheelJoint2D;
} // namespace engine

namespace cars::core {
class CarWheel;
}

namespace cars::accessories {

class MonkeyWheelAnimation : public engine::Behaviour {
public:
    enum class CarState { NotAccelerating = 0, Accelerating = 1 };

    engine::Ref<engine::SpriteRenderer> WheelSpring;
    int wheelIndex = 0;
    engine::Ref<engine::Rigidbody2D> _carRigidBody2D;
    engine::Ref<engine::WheelJoint2D> _wheel;
    engine::Sequence _anim;
    bool _isPlayingAnimation = false;
    float _lastYPos = 0;
    bool _isAccelerating = false;
    CarState _currentCarState = CarState::NotAccelerating;
    CarState _previousCarState = CarState::NotAccelerating;
    float _downFrequency = 0;
    float _upFrequency = 0;
    bool _isRightScene = false;
    float _downDefaultFrequency = 2;
    float _upDefaultFrequency = 6;
    float _decreaseTime = 0.5f;
    float _increaseTime = 0.1f;
    float _downAccFrequency = 5;
    float _speedThreshold = 15;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void EnablePhysics();
    void DisablePhysics();
    void PlayAnimation(float downFrequency);
    void StopAnimation();
    // Stops the pulse and starts it again with the down frequency of the car's current speed.
    void Restart();
    bool IsAccelerating() const;

private:
    void Subscribe();
    void Unsubscribe();
    bool started_ = false;
    engine::Ref<core::CarWheel> _carWheel;
};

} // namespace cars::accessories

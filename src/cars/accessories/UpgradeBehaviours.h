#pragma once
// Upgrades that only act during a race: the box spills its load in a fall, the parachute pops
// out on a hard stop from high speed, the tank's fish swim as long as the car is moving, the
// trolley returns to its place before the garage, and the spinner turns with the motor.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class ParticleSystem;
class Rigidbody2D;
} // namespace engine

namespace cars::core {
class CarWheel;
}

namespace cars::accessories {

class BoxShake : public engine::Behaviour {
public:
    static constexpr float kMaxRate = 20;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::ParticleSystem> particles;
    float fallOverTime = 0;
    engine::Ref<engine::Rigidbody2D> _carBody;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void EnableBox();
    void DisableBox();
    bool IsSpilling() const { return _spill.running(); }
    // The spill rate for a car falling at vertical velocity `vy` (0 when rising or level).
    static float RateFor(float vy);

private:
    engine::Routine Spill();
    void SetRate(float rate);
    void Unsubscribe();
    engine::RoutineHandle _spill;
};

class Parachute : public engine::Behaviour {
public:
    static constexpr float kCheckTime = 0.3f;
    static constexpr float kOpenSpeed = 10;

    engine::Ref<engine::Animator> animator;
    std::string _isStop = "isStop";

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void EnableParachute();
    void DisableParachute();
    bool IsChecking() const { return _parachute.running(); }

private:
    engine::Routine Check();
    void Unsubscribe();
    engine::RoutineHandle _parachute;
};

class WaterCarScript : public engine::Behaviour {
public:
    static constexpr float kStartDelay = 2;
    static constexpr float kCheckTime = 0.5f;
    static constexpr float kMovingSpeed = 2;
    static int IsMoving();  // hash of the animator bool "IsMoving"

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Rigidbody2D> _carBody;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void EnableAnimator();
    void DisableAnimator();
    bool IsChecking() const { return _animateFish.running(); }

private:
    engine::Routine AnimateFish();
    engine::RoutineHandle _animateFish;
};

class TrolleyReset : public engine::Behaviour {
public:
    engine::Vector3 _localPosition;
    engine::Quaternion _rotation;
    engine::Vector3 _localScale{1, 1, 1};

    void Start() override;
    void OnDestroy() override;
    void ResetTrolley();

private:
    bool started_ = false;
};

class SpinWheel : public engine::Behaviour {
public:
    float speedSpin = 0;
    float clamp = 360;
    float _carAcceleration = 0;

    void Start() override;
    void Update() override;

private:
    engine::Ref<core::CarWheel> _carWheel;
};

} // namespace cars::accessories

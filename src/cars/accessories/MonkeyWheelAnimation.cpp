/*
 * Pulses a wheel joint's suspension frequency in a loop and stretches a spring sprite to follow
 * the part's height. Scene events only set the _isRightScene flag and stop the pulse; Update does
 * the starting, so the loop begins on the first frame after a track has loaded. Restart is the way
 * in for each new pulse, since it ends the old sequence before PlayAnimation stores another.
 */
#include "src/cars/accessories/MonkeyWheelAnimation.h"

#include "src/cars/accessories/OwningCar.h"

#include <cmath>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"

namespace cars::accessories {

using core::CarScenesManager;
using core::CarWheel;

void MonkeyWheelAnimation::Start() {
    _lastYPos = transform()->localPosition().y;
    if (CarWheel* car = OwningCar(*this)) {
        _carWheel = car;
        _carRigidBody2D = car->rb2d;
        // A wheelIndex outside the car's wheels leaves _wheel as it was. If that is empty,
        // PlayAnimation returns before setting its flag and Update tries again each frame, while
        // the spring sprite still moves.
        if (wheelIndex >= 0 && static_cast<std::size_t>(wheelIndex) < car->wheels.size())
            _wheel = car->wheels[static_cast<std::size_t>(wheelIndex)];
    }
    _downFrequency = _downDefaultFrequency;
    _upFrequency = _upDefaultFrequency;
    _isPlayingAnimation = false;
    _isRightScene = false;
    // Set before subscribing, and read by OnEnable, which leaves the first subscription to Start.
    started_ = true;
    Subscribe();
}

// A part re-enabled after its start hears the scene events again; otherwise a car switched off
// and on between scenes would keep its wheel animal still for good.
void MonkeyWheelAnimation::OnEnable() {
    if (started_) Subscribe();
}

void MonkeyWheelAnimation::OnDisable() { Unsubscribe(); }

void MonkeyWheelAnimation::OnDestroy() {
    Unsubscribe();
    // The sequence loops without end and would not finish by itself, so it has to be stopped with
    // its owner.
    StopAnimation();
}

void MonkeyWheelAnimation::Subscribe() {
    // Both Start and OnEnable come through here; removing first keeps each handler registered
    // once.
    Unsubscribe();
    CarScenesManager::onTrackLoaded.Add(this, &MonkeyWheelAnimation::EnablePhysics);
    CarScenesManager::onGarageLoaded.Add(this, &MonkeyWheelAnimation::DisablePhysics);
}

void MonkeyWheelAnimation::Unsubscribe() {
    CarScenesManager::onTrackLoaded.Remove(this, &MonkeyWheelAnimation::EnablePhysics);
    CarScenesManager::onGarageLoaded.Remove(this, &MonkeyWheelAnimation::DisablePhysics);
}

void MonkeyWheelAnimation::EnablePhysics() { _isRightScene = true; }

void MonkeyWheelAnimation::DisablePhysics() {
    _isRightScene = false;
    StopAnimation();
}

// This tests speed, not a change of speed, and in either direction: with the threshold at 15, a
// velocity of -15 counts. Without a body the answer is false.
bool MonkeyWheelAnimation::IsAccelerating() const {
    const engine::Rigidbody2D* body = _carRigidBody2D.get();
    return body && std::fabs(body->velocity().x) >= _speedThreshold;
}

void MonkeyWheelAnimation::PlayAnimation(float downFrequency) {
    engine::WheelJoint2D* joint = _wheel.get();
    if (!joint) return;
    _isPlayingAnimation = true;
    // Only the frequency is tweened; damping and angle are read back from the joint at every write.
    auto get = [joint] { return joint->suspension().frequency; };
    auto set = [joint](float f) {
        engine::JointSuspension2D s = joint->suspension();
        s.frequency = f;
        joint->SetSuspension(s);
    };
    // With the default times one round lasts 0.6 s: 0.5 s down to downFrequency, then 0.1 s up to
    // _upFrequency. The old handle is overwritten here, so a running sequence must be stopped
    // beforehand, as Restart does.
    _anim = engine::tween::NewSequence();
    _anim.Append(engine::tween::To<float>(joint, get, set, downFrequency, _decreaseTime).SetEase(engine::Ease::InOutSine))
        .Append(engine::tween::To<float>(joint, get, set, _upFrequency, _increaseTime).SetEase(engine::Ease::InOutSine))
        .SetLoops(-1)
        .SetTarget(this);
}

void MonkeyWheelAnimation::StopAnimation() {
    _anim.Kill();
    _anim = {};
    _isPlayingAnimation = false;
}

void MonkeyWheelAnimation::Restart() {
    StopAnimation();
    // With the defaults, a car below the threshold pulses between 2 and 6, and one at or above it
    // between 5 and 6.
    _downFrequency = IsAccelerating() ? _downAccFrequency : _downDefaultFrequency;
    PlayAnimation(_downFrequency);
}

void MonkeyWheelAnimation::Update() {
    if (!_isRightScene) return;
    const CarWheel* car = _carWheel.get();
    // While the car is dragged the pulse is started afresh each frame; otherwise only when none is
    // running.
    if (car && car->isDragging)
        Restart();
    else if (!_isPlayingAnimation)
        Restart();

    const float y = transform()->localPosition().y;
    const float dy = y - _lastYPos;
    _lastYPos = y;
    if (engine::SpriteRenderer* spring = WheelSpring.get()) {
        // The sprite grows by the drop and its centre moves half as far, which keeps the upper
        // edge in place for a centred, unscaled sprite. If y falls from 1.0 to 0.8, dy is -0.2:
        // the height gains 0.2 and the centre sinks by 0.1.
        spring->size = spring->size + engine::Vector2(0, -dy);
        engine::Transform* t = spring->transform();
        t->SetLocalPosition(t->localPosition() + engine::Vector3(0, dy / 2, 0));
    }

    _isAccelerating = IsAccelerating();
    _previousCarState = _currentCarState;
    _currentCarState = _isAccelerating ? CarState::Accelerating : CarState::NotAccelerating;
    // A running loop keeps the down frequency it was built with, so crossing the threshold needs a
    // new one. Comparing with the previous state limits that to the frame of the change.
    if (_currentCarState != _previousCarState) Restart();
}

} // namespace cars::accessories

/*
 * Turns the first finger's touch into motor settings or a spring drag, one physics step at a time.
 * Start pairs the wheel joints with road sensors and picks the driven wheel and its smoke, so it
 * has to run before FixedUpdate can drive. FixedUpdate then keeps a set order: tilt, camera, smoke
 * from the last step's state, release, drag, drive, driver reactions. Accelerate and Break meet in
 * SetValueOnWheel, which hands the shared _motor to the joints, while curSpeed and _direction
 * carry the speed ramp from step to step. An active drag takes precedence over driving.
 */
#include "src/cars/core/CarWheel.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarSounds.h"
#include "src/cars/core/GetOnRoad.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace cars::core {

using engine::Mathf;
using engine::Rigidbody2D;
using engine::Vector2;
using engine::Vector3;

namespace {

// The held touch of this frame, if any (with multi-touch off only the first finger exists).
const engine::Touch* HeldTouch() {
    if (engine::Input::touchCount() == 0) return nullptr;
    // The result points at this one static copy, so it holds good only until the next call.
    static engine::Touch touch;
    touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) return nullptr;
    return &touch;
}

bool TouchEnded() {
    if (engine::Input::touchCount() == 0) return false;
    const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

} // namespace

// Whole-number half of the screen width, taken once: 1920 gives 960. FixedUpdate splits touches
// into left and right by it.
CarWheel::CarWheel() { _screenHalf = engine::Screen::width() / 2; }

void CarWheel::Awake() {
    instance = this;
    car = gameObject();
    rb2d = GetComponent<Rigidbody2D>();
    _carSound = GetComponent<CarSounds>();
    if (!heroAnimation) heroAnimation = GetComponentInChildren<HeroAnimation>(true);
}

void CarWheel::Start() {
    if (CarScenesManager::IsTrack()) _isCurrentScene = true;
    _showSmoke = !CarScenesManager::isChristmasScene();
    _mainCamera = engine::Camera::main();
    _timeWaiting = engine::Time::time();
    // Start can run again on a kept car, so the list is emptied before it is refilled.
    _wheelsOnRoad.clear();
    for (const auto& ref : wheels) {
        engine::WheelJoint2D* joint = ref.get();
        Rigidbody2D* body = joint ? joint->connectedBody() : nullptr;
        // A joint without a body still gets a null entry, which keeps this list index for index
        // with wheels.
        _wheelsOnRoad.emplace_back(body ? body->gameObject()->GetOrAddComponent<GetOnRoad>() : nullptr);
    }
    // With one driven axle, the wheel and its smoke are found by a word in the object name, and
    // the last match wins. All-wheel drive needs neither, since it goes through the full lists.
    if (driveUnit != DriveUnit::AllWheelDrive) {
        const char* word = driveUnit == DriveUnit::RearWheeDrive ? "Rear" : "Front";
        for (const auto& ref : wheels) {
            engine::WheelJoint2D* joint = ref.get();
            Rigidbody2D* body = joint ? joint->connectedBody() : nullptr;
            if (body && body->gameObject()->name.find(word) != std::string::npos) _headWheel = joint;
        }
        for (const auto& smoke : smokeParticles)
            if (smoke && smoke->gameObject()->name.find(word) != std::string::npos) _targetSmoke = smoke;
    }
    if (engine::Transform* com = centerOfMass.get())
        if (Rigidbody2D* body = rb2d.get()) body->SetCenterOfMass({com->localPosition().x, com->localPosition().y});
    // The resting stiffness that StopDragCar puts back. Read it outside a drag, because a drag
    // sets 25 on the joints.
    if (!wheels.empty() && wheels[0]) _wheelJointFrequency = wheels[0]->suspension().frequency;
    collider2Ds.clear();
    for (engine::Collider2D* c : GetComponentsInChildren<engine::Collider2D>(true)) collider2Ds.emplace_back(c);
}

void CarWheel::OnEnable() {
    // The hooks stay null until they are installed, hence the check before the call.
    if (sleighTrails.add && GlobalSceneManager::currentSceneName().find("City_Christmas") != std::string::npos)
        sleighTrails.add(*this);
}

void CarWheel::OnDisable() {
    if (sleighTrails.remove) sleighTrails.remove(*this);
}

bool CarWheel::CheckWheelOnRoad() const {
    for (const auto& sensor : _wheelsOnRoad)
        if (sensor && sensor->onRoad) return true;
    return false;
}

void CarWheel::SetSmoke(engine::ParticleSystem* smoke, float rateOverTime, float rateOverDistance) {
    if (!smoke) return;
    smoke->emission.SetRateOverTimeMultiplier(rateOverTime);
    smoke->emission.SetRateOverDistanceMultiplier(rateOverDistance);
}

// All-wheel mode pairs smoke i with sensor i, so both lists must follow the same wheel order; the
// shorter one sets the limit. The other modes feed only _targetSmoke and accept road contact by
// any wheel. Off the road the rates become 0.
void CarWheel::WheelParticleControl(float rateOverTime, float rateOverDistance, DriveUnit unit) {
    if (unit == DriveUnit::AllWheelDrive) {
        const std::size_t n = std::min(smokeParticles.size(), _wheelsOnRoad.size());
        for (std::size_t i = 0; i < n; ++i) {
            const bool onRoad = _wheelsOnRoad[i] && _wheelsOnRoad[i]->onRoad;
            SetSmoke(smokeParticles[i].get(), onRoad ? rateOverTime : 0, onRoad ? rateOverDistance : 0);
        }
        return;
    }
    const bool onRoad = CheckWheelOnRoad();
    SetSmoke(_targetSmoke.get(), onRoad ? rateOverTime : 0, onRoad ? rateOverDistance : 0);
}

// Copies the first wheel's whole suspension to the other joints with only the frequency changed,
// so any other setting that differed on them is overwritten.
void CarWheel::SetSuspensionFrequency(float frequency) {
    if (wheels.empty() || !wheels[0]) return;
    engine::JointSuspension2D suspension = wheels[0]->suspension();
    suspension.frequency = frequency;
    for (const auto& joint : wheels)
        if (joint) joint->SetSuspension(suspension);
}

// Casts the touch through the camera onto the plane that faces it and passes through the world
// origin. Without a camera the raw screen position is returned, and a ray that misses the plane
// gives its own origin.
Vector3 CarWheel::GetMousePoint() const {
    engine::Camera* camera = _mainCamera.get();
    if (!camera) return {touchPosition_.x, touchPosition_.y, 0};
    const engine::Ray ray = camera->ScreenPointToRay({touchPosition_.x, touchPosition_.y, 0});
    const engine::Plane plane(camera->transform()->forward() * -1.0f, Vector3(0, 0, 0));
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return ray.origin;
    return ray.GetPoint(enter);
}

void CarWheel::MoveCamera() {
    engine::Camera* camera = _mainCamera.get();
    Rigidbody2D* body = rb2d.get();
    if (!camera || !body) return;
    engine::Transform* cam = camera->transform();
    const Vector3 carPos = transform()->position();
    const Vector2 v = body->velocity();
    const float dt = engine::Time::deltaTime();
    Vector3 target;
    if (_dragging) {
        target = {carPos.x, carPos.y, -cameraMinDistance};
    } else {
        // The offset carries the sign of _direction, so the camera looks ahead. With the default
        // limits, a full touch to the right and v.x = 60, the offset is -40, lead is -20 and the
        // target lies 20 units to the right, at z = -19.
        const float lead = Mathf::Lerp(0, _tmpCameraAccMaxOffset, std::fabs(v.x) / 120.0f);
        target = {carPos.x - lead, carPos.y, Mathf::Lerp(-cameraMinDistance, -cameraMaxDistance, std::fabs(v.x / 100.0f))};
    }
    // The offset is added after the blend on each call, so the camera settles higher than 0.1
    // above the target: with a 0.02 s step the blend is 0.16, and the rise evens out at 0.1 / 0.16
    // = 0.625.
    Vector3 position = Vector3::Lerp(cam->position(), target, dt * 8) + cameraOffset;
    if (position.y > cameraMaxTop) position.y = cameraMaxTop;
    cam->SetPosition(position);
}

void CarWheel::FixedUpdate() {
    if (!_isCurrentScene) return;
    Rigidbody2D* body = rb2d.get();
    if (!body) return;
    HeroAnimation* hero = heroAnimation.get();

    // Tilt limit on the raw quaternion z.
    engine::Quaternion rotation = transform()->rotation();
    // For a turn about z alone this is the sine of half the angle: 0.2 is about 23 degrees, 0.5 is
    // 60. A positive tilt past 0.2 is pushed back even on the road, a negative one only in the
    // air. At z = 0.3 the impulse is -3.
    const float z = rotation.z;
    if (z > 0.2f || (z < -0.2f && !CheckWheelOnRoad())) {
        body->AddTorque(z * -10.0f, engine::ForceMode2D::Impulse);
        rotation.z = Mathf::Clamp(z, -0.4f, 0.4f);
    } else {
        rotation.z = Mathf::Clamp(z, -0.5f, 0.5f);
    }
    if (rotation.z != z) transform()->SetRotation(rotation);

    // Placed before the wheel check, so the camera follows even a car that has too few wheels to
    // drive.
    MoveCamera();

    if (wheels.size() < 2 || !wheels[0] || !wheels[1]) return;
    // Has to come before currentTouchPosition is cleared below, since ShowSmoke reads the value
    // left by the previous step.
    if (!_dragging && _showSmoke) ShowSmoke();

    if (TouchEnded()) {
        StopDragCar();
        for (const auto& joint : wheels)
            if (joint) joint->SetUseMotor(false);
        // Lets the released car coast to a halt; SetValueOnWheel sets the drag back to 0 at the
        // next drive or brake.
        body->SetDrag(0.5f);
        accelerate = false;
        breaks = false;
        _timeWaiting = engine::Time::time();
    }

    // Unlike _dragging, isDragging outlasts the release: it stays true until a wheel meets the
    // road again.
    if (CheckWheelOnRoad()) isDragging = false;
    else if (_dragging) isDragging = true;

    currentTouchPosition = 0;
    const engine::Touch* touch = HeldTouch();
    CarSounds* sounds = _carSound.get();
    // Once Break has set breaks on the road, this test shuts out the held touch, so braking lasts
    // until the finger lifts and the release block clears the flag.
    if (isInteractive && touch && sounds && sounds->startedEngine() && !breaks) {
        touchPosition_ = touch->position;
        StartDragCar();
        // A held car skips the motor and also the speed, landing and idle reactions below.
        if (DragCar()) return;
        const float x = touch->position.x;
        const float half = static_cast<float>(_screenHalf);
        // Direction can change only near standstill. A leftover curSpeed of the opposite sign is
        // dropped, so the ramp restarts from 0: -300 with the new direction 1 gives a negative
        // product and is reset.
        if (std::fabs(body->velocity().x) <= 4) {
            _direction = x > half ? -1 : 1;
            if (!(curSpeed * static_cast<float>(_direction) > 0)) curSpeed = 0;
        }
        // Grows from 0 at the middle to 1 at the screen edges. With half = 960, x = 1440 gives 0.5
        // and so a limit of 1000 at the default maxSpeed; x = 240 gives 0.75.
        const float t = x > half ? (x - half) / half : 1 - x / half;
        currentTouchPosition = Mathf::Clamp01(t);
        tmpMaxSpeed = maxSpeed * t;
        _tmpCameraAccMaxOffset = t * cameraAccMaxOffset * static_cast<float>(_direction);
        if (x > half && _direction == -1) Accelerate();
        else if (x < half && _direction == -1) Break();
        else if (x < half && _direction == 1) Accelerate();
        else if (x > half && _direction == 1) Break();
        _timeWaiting = engine::Time::time();
    }

    const Vector2 v = body->velocity();
    if (hero) {
        hero->SetSpeedUp(v.x >= 25);
        hero->SetLookBack(v.x <= -5);
        hero->PlayHighSpeed(v.x >= 42);
        hero->SetStopExitAnim(true);
    }
    if (v.y < -25 && CheckWheelOnRoad()) {
        if (hero) hero->PlayStun();
        if (onDropPlaySoundAction) onDropPlaySoundAction();
        if (sounds) sounds->PlaySoundOnDrop();
    }
    // Restarting the timer here makes the idle clip come back at 15 second intervals while nobody
    // drives.
    if (engine::Time::time() > _timeWaiting + 15) {
        if (hero) hero->PlayWait();
        _timeWaiting = engine::Time::time();
    }
}

// Ramps the motor by speedUp per physics step, in the sign of _direction, up to the limit set by
// the touch. At -995 with direction -1 and a limit of 1000, the step gives -1005, cut to -1000.
// Moving the finger inwards lowers the limit and cuts the speed at once.
void CarWheel::Accelerate() {
    if (CheckWheelOnRoad()) accelerate = true;
    breaks = false;
    float speed = curSpeed + speedUp * static_cast<float>(_direction);
    _motor.maxMotorTorque = motorTorque;
    if (std::fabs(speed) > tmpMaxSpeed) speed = tmpMaxSpeed * static_cast<float>(_direction);
    _motor.motorSpeed = speed;
    SetValueOnWheel(driveUnit);
    curSpeed = _motor.motorSpeed;
}

// Brakes by driving the wheels towards speed 0 with breakTorque, whatever the drive unit. In the
// air breaks is left alone, so the next step reads the touch anew. Clearing curSpeed makes the
// next ramp start from 0.
void CarWheel::Break() {
    const bool onRoad = CheckWheelOnRoad();
    if (onRoad) breaks = true;
    accelerate = false;
    _motor.motorSpeed = 0;
    _motor.maxMotorTorque = breakTorque;
    SetValueOnWheel(DriveUnit::AllWheelDrive);
    curSpeed = 0;
    HeroAnimation* hero = heroAnimation.get();
    if (!hero) return;
    if (!onRoad) {
        hero->SetStopExitAnim(true);
        return;
    }
    hero->SetSpeedUp(false);
    const float vx = rb2d ? rb2d->velocity().x : 0.0f;
    if (vx < 2) hero->SetStopExitAnim(true);
    if (vx > 20) {
        hero->SetStopExitAnim(false);
        hero->PlayStopEnter();
    }
}

void CarWheel::SetValueOnWheel(DriveUnit unit) {
    if (Rigidbody2D* body = rb2d.get()) body->SetDrag(0);
    if (unit == DriveUnit::AllWheelDrive) {
        for (const auto& joint : wheels) {
            if (!joint) continue;
            joint->SetUseMotor(true);
            joint->SetMotor(_motor);
        }
        return;
    }
    // Braking switches on the motors of all joints, so they are turned off first; otherwise the
    // undriven wheels would go on braking.
    for (const auto& joint : wheels)
        if (joint) joint->SetUseMotor(false);
    if (engine::WheelJoint2D* head = _headWheel.get()) {
        head->SetUseMotor(true);
        head->SetMotor(_motor);
    }
}

void CarWheel::ShowSmoke() {
    const float vx = rb2d ? std::fabs(rb2d->velocity().x) : 0.0f;
    // Launch smoke needs a slow car and a touch more than halfway out; brake smoke needs speed
    // above 15. The last case uses all-wheel mode to silence each paired emitter.
    if (accelerate && vx < 15 && std::fabs(currentTouchPosition) > 0.5f) WheelParticleControl(5, 10, driveUnit);
    else if (breaks && vx > 15) WheelParticleControl(2, 10, DriveUnit::AllWheelDrive);
    else WheelParticleControl(0, 0, DriveUnit::AllWheelDrive);
}

void CarWheel::StartDragCar() {
    if (_dragging) return;
    engine::Camera* camera = _mainCamera.get();
    const Vector3 point = GetMousePoint();
    Vector2 direction;
    if (camera) {
        const engine::Ray ray = camera->ScreenPointToRay({touchPosition_.x, touchPosition_.y, 0});
        direction = {ray.direction.x, ray.direction.y};
    }
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({point.x, point.y}, direction);
    if (!hit || !hit.collider->CompareTag("Car")) return;
    _dragCar = hit.rigidbody();
    Rigidbody2D* dragged = _dragCar.get();
    if (!dragged) return;
    const Vector2 carPos = dragged->position();
    // One drag point is made at the first grab and kept for later ones. It is kinematic, so the
    // spring pulls the car and not the point.
    if (!_dragSpringJoint) {
        engine::GameObject* dragPoint = engine::GameObject::Create("DragPoint");
        dragPoint->transform()->SetPosition(point);
        _dragPointOffset = carPos - Vector2(point.x, point.y);
        dragPoint->AddComponent<Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        _dragSpringJoint = dragPoint->AddComponent<engine::SpringJoint2D>();
    }
    engine::SpringJoint2D* spring = _dragSpringJoint.get();
    const Vector3 springWorld = spring->transform()->position();
    const Vector2 springPos(springWorld.x, springWorld.y);
    spring->SetDistance(1);
    spring->SetFrequency(1);
    spring->SetAutoConfigureDistance(false);
    spring->SetConnectedBody(dragged);
    spring->SetConnectedAnchor((carPos - springPos) - _dragPointOffset);
    SetSuspensionFrequency(25);
    _dragging = true;
}

// Returns true while the car is held, which tells FixedUpdate to leave out driving.
bool CarWheel::DragCar() {
    if (!_dragging) return false;
    Rigidbody2D* dragged = _dragCar.get();
    engine::SpringJoint2D* spring = _dragSpringJoint.get();
    if (!dragged || !spring) return false;
    accelerate = false;
    breaks = false;
    // Marks the wheels as airborne by hand, so the road checks do not count the lifted car as
    // driving.
    for (const auto& sensor : _wheelsOnRoad)
        if (sensor) sensor->onRoad = false;
    WheelParticleControl(0, 0, DriveUnit::AllWheelDrive);
    if (HeroAnimation* hero = heroAnimation.get()) {
        hero->SetStopExitAnim(true);
        hero->SetSpeedUp(false);
        hero->SetLookBack(false);
    }
    dragged->SetAngularVelocity(0);
    const engine::Quaternion current = dragged->transform()->rotation();
    // Turns the car upright gradually: a 0.02 s step covers a tenth of what is left.
    dragged->transform()->SetRotation(
        engine::Quaternion::Lerp(current, engine::Quaternion::identity(), engine::Time::deltaTime() * 5));
    const Vector3 point = GetMousePoint();
    spring->transform()->SetPosition(point);
    spring->SetConnectedAnchor((dragged->position() - Vector2(point.x, point.y)) - _dragPointOffset);
    Vector2 v = dragged->velocity();
    // Caps each axis but keeps its sign, so -50 becomes -35. The vertical cap of 20 still leaves
    // the scare threshold of 15 within reach.
    if (std::fabs(v.x) > 35) v.x = std::copysign(35.0f, v.x);
    if (std::fabs(v.y) > 20) v.y = std::copysign(20.0f, v.y);
    dragged->SetVelocity(v);
    const float x = dragged->position().x;
    // Direction follows the drag, so a car let go at speed treats the side it moves towards as the
    // accelerating one.
    if (x < _dragLastPos && _direction == -1) _direction = 1;
    else if (x > _dragLastPos && _direction == 1) _direction = -1;
    _dragLastPos = x;
    if (HeroAnimation* hero = heroAnimation.get()) {
        if (v.y > 15) hero->PlayScary(0);
        else if (v.y < -15) hero->PlayScary(1);
    }
    return true;
}

// Does nothing without a drag, so the release block can call it after any touch. The spring is
// only disconnected, ready for the next grab.
void CarWheel::StopDragCar() {
    if (!_dragging) return;
    if (Rigidbody2D* dragged = _dragCar.get()) dragged->SetIsKinematic(false);
    _dragging = false;
    if (engine::SpringJoint2D* spring = _dragSpringJoint.get()) spring->SetConnectedBody(nullptr);
    SetSuspensionFrequency(_wheelJointFrequency);
}

} // namespace cars::core

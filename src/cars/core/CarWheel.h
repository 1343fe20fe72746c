#pragma once
// Drives the car on a track. A touch on the car grabs it on a spring; a touch elsewhere drives:
// the screen half in the direction of travel accelerates, the other half brakes, and while the
// car is nearly standing the touched half picks the direction. Also keeps the car from tipping
// over, moves the camera after the car, drives the wheel smoke and the driver's reactions.
// Acts only on tracks; the garage keeps it disabled and the car list leaves it idle.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Camera;
class Collider2D;
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class SpringJoint2D;
class Transform;
class WheelJoint2D;
} // namespace engine

namespace cars::core {

class CarSounds;
class GetOnRoad;
class HeroAnimation;

enum class DriveUnit { RearWheeDrive = 0, AllWheelDrive = 1, FrontWheeDrive = 2 };

class CarWheel : public engine::Behaviour {
public:
    static inline engine::Ref<CarWheel> instance;

    // The winter track's runner trails belong to the race library, which the core cannot see: it
    // installs these so that the car fits them when enabled on "City_Christmas" and takes them off
    // whenever it is disabled. Plain functions, so one installation serves every runtime.
    struct SleighTrails {
        void (*add)(CarWheel&);
        void (*remove)(CarWheel&);
    };
    static inline SleighTrails sleighTrails{};

    DriveUnit driveUnit = DriveUnit::RearWheeDrive;
    std::vector<engine::Ref<engine::WheelJoint2D>> wheels;
    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::WheelJoint2D> _headWheel;
    engine::JointMotor2D _motor;
    float maxSpeed = 2000;
    float motorTorque = 500;
    float breakTorque = 250;
    float speedUp = 10;
    float curSpeed = 0;
    float tmpMaxSpeed = 2000;
    float cameraAccMaxOffset = 40;
    float _tmpCameraAccMaxOffset = 0;
    int _direction = -1;
    engine::Ref<engine::Transform> centerOfMass;
    engine::Ref<engine::Rigidbody2D> rb2d;
    std::vector<engine::Ref<GetOnRoad>> _wheelsOnRoad;
    bool _showSmoke = true;
    std::vector<engine::Ref<engine::ParticleSystem>> smokeParticles;
    engine::Ref<engine::ParticleSystem> _targetSmoke;
    int _screenHalf = 0;
    engine::Vector3 cameraOffset{0, 0.1f, 0};
    engine::Ref<engine::Camera> _mainCamera;
    float cameraMinDistance = 10;
    float cameraMaxDistance = 25;
    float cameraMaxTop = 57;
    bool _dragging = false;
    engine::Ref<engine::Rigidbody2D> _dragCar;
    engine::Ref<engine::SpringJoint2D> _dragSpringJoint;
    engine::Vector2 _dragPointOffset;
    float _dragLastPos = 0;
    float _wheelJointFrequency = 2;
    float currentTouchPosition = 0;
    engine::Ref<HeroAnimation> heroAnimation;
    float _timeWaiting = 0;
    engine::Ref<CarSounds> _carSound;
    bool accelerate = false;
    bool breaks = false;
    std::function<void()> onDropPlaySoundAction;
    bool isDragging = false;
    bool isInteractive = true;
    bool _isCurrentScene = false;
    // Every 2D collider under the car, inactive ones included, taken at Start.
    std::vector<engine::Ref<engine::Collider2D>> collider2Ds;

    CarWheel();
    void Awake() override;
    // Also called by the race after it placed the kept car on a track.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void WheelParticleControl(float rateOverTime, float rateOverDistance, DriveUnit unit);
    bool CheckWheelOnRoad() const;
    void StopDragCar();
    bool IsDragging() const { return _dragging; }
    void Accelerate();
    void Break();
    void SetValueOnWheel(DriveUnit unit);
    void ShowSmoke();
    void StartDragCar();
    bool DragCar();
    engine::Vector3 GetMousePoint() const;

private:
    void MoveCamera();
    void SetSuspensionFrequency(float frequency);
    static void SetSmoke(engine::ParticleSystem* smoke, float rateOverTime, float rateOverDistance);
    engine::Vector2 touchPosition_;
};

} // namespace cars::core

#pragma once
// Makes a standing car react physically outside the tracks: to the car list's scrolling (torque,
// turning wheels, a moving track band), to a tap (a hop) and to the garage's department slides
// (a constant torque). Keeps the car in place along x and nearly level.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ConstantForce2D;
class Rigidbody2D;
class Transform;
} // namespace engine

namespace cars::core {

class CarWheel;
class MoveTrack;

enum class CarSimulationDirection { Back = 0, Front = 1 };

class CarMovementSimulator : public engine::Behaviour {
public:
    static inline engine::Ref<CarMovementSimulator> instance;

    int garageForwardTorque = 60;
    int garageBackTorque = -60;
    float upLimit = 50;
    int forwardTorque = 40;
    int backTorque = -40;
    engine::Ref<engine::ConstantForce2D> _constantForce2D;
    engine::Ref<engine::Rigidbody2D> _carRigidbody2D;
    engine::Vector2 _startLocalPosition;
    std::vector<engine::Ref<engine::Transform>> _wheels;
    bool _initialized = false;
    engine::Ref<CarWheel> currentCarWheel;
    engine::Ref<MoveTrack> _track;  // the car's caterpillar band, when it has one

    void Initialize();
    void Update() override;

    void TorqueConstant(CarSimulationDirection direction);
    void StopConstantTorque();
    void Torque(CarSimulationDirection direction, float velocity);
    void DriveTrack(CarSimulationDirection direction, float velocity);
    void RotateWheels(float angularSpeed);
    void AddUpForce(float value);
    void SimulateSelection();

    engine::Vector2 curTextureOffset;
};

} // namespace cars::core

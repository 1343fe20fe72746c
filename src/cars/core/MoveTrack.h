#pragma once
// A caterpillar track drawn as a textured line: on a track scene its texture scrolls with the
// leading wheel's motor, and while the child neither accelerates nor brakes the wheels under it
// spin down together. It stands still from the next garage load on. The car list's simulator
// scrolls the same texture while the list moves.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/WheelJoint2D.h"

namespace engine {
class LineRenderer;
class Material;
} // namespace engine

namespace cars::core {

class CarWheel;

class MoveTrack : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> track;
    engine::Ref<engine::Material> trackMaterial;
    std::vector<engine::Ref<engine::WheelJoint2D>> wheels;  // the first one leads
    float moveOffset = 0.01f;
    engine::JointMotor2D _motor;
    float _maxSpeed = 0;

    void Start() override;
    void OnDestroy() override;
    void SetOnRoad();
    void DisableTrack();
    // One physics step of scrolling.
    void Step();

private:
    engine::Routine Scroll();
    engine::Ref<CarWheel> _carWheel;
    engine::RoutineHandle _scroll;
};

} // namespace cars::core

#pragma once
// Lets the child pick the sleigh up and carry it: while dragged the drive is off and a target
// joint pulls the sleigh softly towards the finger, upright within a quarter turn.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Rigidbody2D;
class TargetJoint2D;
} // namespace engine

namespace cars::race {

class SleighMovement;
class SleighOnGround;

class SleighDrag : public engine::Behaviour {
public:
    bool IsDragging() const { return isDragging; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    // The world point under `screen`, taken on the camera's near clip plane.
    engine::Vector2 ScreenPointToWoldOnPlane(engine::Vector2 screen) const;

    bool isDragging = false;
    engine::Vector2 _currentDragPosition;

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::TargetJoint2D> _targetJoint;
    engine::Ref<SleighMovement> _sleighMovment;
    engine::Ref<SleighOnGround> _sleightOnGround;
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
    engine::Vector2 _pointer;
};

} // namespace cars::race

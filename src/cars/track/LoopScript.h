#pragma once
// A loop-the-loop: takes the car out of the child's hands, carries it round on two colliders
// switched in turn by the loop's own events, and pulls the camera close meanwhile.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Sound;

namespace engine {
class Camera;
class PolygonCollider2D;
} // namespace engine

namespace cars::core {
class CarWheel;
}

namespace cars::track {

class LoopScript : public engine::Behaviour {
public:
    static constexpr float kKeepSpeed = 5;
    static constexpr float kCameraDistance = -15;
    static constexpr float kCameraFollow = 4;
    static constexpr float kTiltedCar = 0.2f;

    engine::Ref<engine::Collider2D> firstPc;
    engine::Ref<engine::Collider2D> secondPc;
    engine::Ref<core::CarWheel> _car;
    engine::Ref<engine::Camera> _camera;
    engine::RoutineHandle _clampCamera;
    engine::Ref<Sound> _heroSound;
    bool _inLoop = false;

    void Start() override;
    void EnterLoop();
    void ChangeCollider();
    void ExitLoop();
    void PlayHeroSound();

    const engine::MethodTable* methodTable() const override;

private:
    engine::Routine ClampCamera();
};

} // namespace cars::track

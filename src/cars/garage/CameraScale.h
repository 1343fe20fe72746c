#pragma once
// A zoom bound to two scene buttons: `ZoomIn` widens the camera's field of view and stretches the
// sky to match, `ZoomOut` goes back to the start field of view and the sky's start width; each
// zoom first kills the one still running.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace cars::garage {

class CameraScale : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Transform> _skyTransform;
    float _fieldOfView = 115;
    float _skyWidth = 23000;
    float _initFieldOfView = 0;
    float _initSkyWidth = 0;

    void Start() override;
    void ZoomIn() { CameraZoom(_fieldOfView, _skyWidth); }
    void ZoomOut() { CameraZoom(_initFieldOfView, _initSkyWidth); }
    void CameraZoom(float fieldOfView, float skyWidth);
    void KillTween();

    const engine::MethodTable* methodTable() const override;

private:
    engine::Tween _cameraTween;
    engine::Tween _skyTween;
};

} // namespace cars::garage

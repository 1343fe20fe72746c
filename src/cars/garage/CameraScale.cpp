/*
 * Runs a zoom as two tweens, one on the camera's field of view and one on the sky's x scale. Start
 * records the values that zooming out returns to, so it has to run first.
 */
#include "src/cars/garage/CameraScale.h"

#include "engine/core/MethodTable.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace cars::garage {

void CameraScale::Start() {
    // Without a camera this stays 0, and CameraZoom then skips the camera part too.
    if (engine::Camera* camera = _camera.get()) _initFieldOfView = camera->fieldOfView;
    _initSkyWidth = _skyWidth;
}

void CameraScale::KillTween() {
    if (!_cameraTween.IsActive()) return;
    _cameraTween.Kill();
    _skyTween.Kill();
}

void CameraScale::CameraZoom(float fieldOfView, float skyWidth) {
    // Two live tweens would both write the same field of view and pull it towards different
    // targets.
    KillTween();
    if (engine::Camera* camera = _camera.get())
        _cameraTween = engine::tween::To<float>(
            camera, [camera] { return camera->fieldOfView; }, [camera](float v) { camera->fieldOfView = v; }, fieldOfView, 2);
    if (engine::Transform* sky = _skyTransform.get()) _skyTween = engine::tween::ScaleX(sky, skyWidth, 2);
}

const engine::MethodTable* CameraScale::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("ZoomIn", &CameraScale::ZoomIn)
                                                 .Add("ZoomOut", &CameraScale::ZoomOut);
    return &table;
}

} // namespace cars::garage

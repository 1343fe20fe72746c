/*
 * Finds the main camera once in Start and sets its position outright every frame, without
 * smoothing: with the default offset a sleigh at (3, 1, 0) puts it at (3, 1, -10).
 */
#include "src/cars/race/SleighCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace cars::race {

void SleighCamera::Start() {
    if (engine::Camera* camera = engine::Camera::main()) _mainCamera = camera->transform();
}

void SleighCamera::Update() {
    if (engine::Transform* camera = _mainCamera.get()) camera->SetPosition(transform()->position() + _cameraOffset);
}

} // namespace cars::race

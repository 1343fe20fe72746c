/*
 * Measures the sprite's corners once in Awake, then projects them through the camera every frame
 * for the shaders. Following the car starts only after a coroutine has found it; the projection
 * does not wait for that.
 */
#include "src/cars/race/SetCameraViewPortVertices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "src/cars/core/CarWheel.h"

namespace cars::race {

void SetCameraViewPortVertices::Awake() {
    if (engine::Camera* camera = _camera.get()) _cameraTransform = camera->transform();
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    _spriteRenderer = sprite;
    if (!sprite) return;  // the corners stay at the origin
    // The bounds are world-space and read only here, so later movement of the sprite is not picked
    // up. A centre x of 2 with an extent of 5 gives edges at -3 and 7.
    const engine::Bounds b = sprite->bounds();
    const float z = transform()->position().z;
    const engine::Vector3 c = b.center, e = b.extents;
    upLeft = {c.x - e.x, c.y + e.y, z};
    upRight = {c.x + e.x, c.y + e.y, z};
    bottomRight = {c.x + e.x, c.y - e.y, z};
    bottomLeft = {c.x - e.x, c.y - e.y, z};
}

void SetCameraViewPortVertices::Start() { StartCoroutine(Init()); }

engine::Routine SetCameraViewPortVertices::Init() {
    if (isInitialized) co_return;
    while (!core::CarWheel::instance) co_yield engine::WaitForNextFrame{};
    // Reached only once a car exists; the flag is set after the transform, so FollowCar does not
    // start early.
    _carTransform = core::CarWheel::instance->transform();
    isInitialized = true;
}

void SetCameraViewPortVertices::Update() {
    if (!_camera) return;
    // The camera moves first, so the corners are projected from its position in this frame and not
    // the previous one.
    if (isInitialized) FollowCar();
    SetViewPortVertices();
}

void SetCameraViewPortVertices::FollowCar() {
    engine::Transform* camera = _cameraTransform.get();
    engine::Transform* car = _carTransform.get();
    if (!camera || !car) return;
    engine::Vector3 p = camera->position();
    // Only x follows the car; y and z stay. With edges at -3 and 7, a car at 9 leaves the camera
    // at 7.
    p.x = engine::Mathf::Clamp(car->position().x, upLeft.x, upRight.x);
    camera->SetPosition(p);
}

void SetCameraViewPortVertices::SetViewPortVertices() {
    engine::Camera* camera = _camera.get();
    if (!camera) return;
    vpCoords = {camera->WorldToViewportPoint(upLeft), camera->WorldToViewportPoint(upRight),
                camera->WorldToViewportPoint(bottomRight), camera->WorldToViewportPoint(bottomLeft)};
    // `vpCoords` runs clockwise from the upper left, so the lower vector takes index 3 before 2 to
    // keep left ahead of right.
    engine::Shader::SetGlobalVector("_UP", {vpCoords[0].x, vpCoords[0].y, vpCoords[1].x, vpCoords[1].y});
    engine::Shader::SetGlobalVector("_BT", {vpCoords[3].x, vpCoords[3].y, vpCoords[2].x, vpCoords[2].y});
}

} // namespace cars::race

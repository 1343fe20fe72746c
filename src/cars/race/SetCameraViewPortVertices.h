#pragma once
// On a sprite of the track: keeps a camera over the car within the sprite's width and tells the
// shaders each frame where the sprite's corners fall in that camera's view, as the global vectors
// "_UP" (upper left x, y, upper right x, y) and "_BT" (lower left x, y, lower right x, y).

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace cars::race {

class SetCameraViewPortVertices : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Transform> _cameraTransform;
    engine::Ref<engine::Transform> _carTransform;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Vector3 upLeft, upRight, bottomRight, bottomLeft;
    std::array<engine::Vector3, 4> vpCoords{};
    bool isInitialized = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FollowCar();
    void SetViewPortVertices();

private:
    engine::Routine Init();
};

} // namespace cars::race

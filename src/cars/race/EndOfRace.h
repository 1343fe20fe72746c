#pragma once
// The finish of a track. Crossing its trigger ends the child's control: an auto-pilot drives
// the car on, the finish music and a cheer play, the finish counter rises and
// `disableComponents` tells every component that must stop. At the end point the car brakes,
// the camera glides to the photo spot, the driver jumps out and flies there while shrinking,
// fireworks start, the driver's animation asks for the photo (a render texture read back) and
// the garage loads 5.5 s + 1 s later.

#include "engine/core/Behaviour.h"
#include "engine/core/PerRuntimeEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class Canvas;
class RawImage;
class Rigidbody2D;
class Texture2D;
class Transform;
} // namespace engine

namespace cars::core {
class CarWheel;
}

namespace cars::race {

class EndOfRace : public engine::Behaviour {
public:
    static inline engine::Ref<EndOfRace> instance;
    // Raised once when the car crosses the line; each runtime has its own.
    static inline engine::PerRuntimeEvent<struct FinishCrossedTag> disableComponents;

    engine::Ref<engine::AudioClip> finalMusic;
    engine::Ref<engine::AudioClip> childrenScream;
    engine::Ref<engine::Transform> heroPosition;
    engine::Vector2 minMaxCarRotationZ{-0.3f, 0.3f};
    engine::Ref<engine::AudioSource> _audioSourceMusic, _audioSourceChildren;
    engine::Ref<engine::Transform> heroCar;
    engine::Vector3 _charPoint;
    engine::Ref<engine::Rigidbody2D> _carRb;
    engine::Ref<core::CarWheel> _carWheel;
    bool _isFinished = false;
    engine::Ref<engine::Camera> _cam;
    engine::Ref<engine::Animator> cameraAnimator;
    engine::Ref<engine::RawImage> image;
    engine::Ref<engine::Canvas> _canvas;
    // The last photo taken (the picture shown in `image`).
    engine::Ref<engine::Texture2D> photo;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void EndPointReached();
    void MakePhoto();

    const engine::MethodTable* methodTable() const override;

private:
    void EnableAutoPilot();
    engine::Routine UpdateCarStatus();
    void UpdateCameraPosition();
    void FinalHeroAnimation();
    void LoadScene();

    engine::RoutineHandle _statusRoutine;
};

} // namespace cars::race

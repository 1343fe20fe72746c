#pragma once
// The cars game's animated start screen pieces: the road and house rows that leapfrog after the
// camera, the car that drives off with the camera after it, the list of cars shown one at a
// time by a button, the start button that fades out and the screen flash.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Rigidbody2D;
class Transform;
class WheelJoint2D;
} // namespace engine

namespace cars::list {

class StartScreenTilling : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;
    std::vector<engine::Ref<engine::Transform>> road;
    std::vector<engine::Ref<engine::Transform>> houses;  // at least two rows
    float roadOffset = 500;
    float housesOffset = 330;
    int roadCount = -1;
    int currentRoad = 0;
    int housesCount = 0;

    void Update() override;

private:
    void MoveRoad();
    void MoveHouses();
};

class StartSceneCar : public engine::Behaviour {
public:
    engine::Ref<engine::WheelJoint2D> front, rear;
    float speed = -1000;
    float torque = 100;
    engine::Vector3 cameraOffset{0, 0.1f, 0};

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Rigidbody2D> rb2d;
};

class CarList : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> cars;
    engine::Ref<engine::Transform> t;
    int current = 0;

    void changeCar();
    const engine::MethodTable* methodTable() const override;
};

class StartButton : public engine::Behaviour {
public:
    // Sets the animator bool "Fading"; the fade's animation ends with `Destroy`.
    void StartButtonFade();
    void Destroy();
    const engine::MethodTable* methodTable() const override;
};

class StartFlash : public engine::Behaviour {
public:
    static inline engine::Ref<StartFlash> instance;  // the first flash created
    engine::Ref<engine::Animator> _animator;

    void Awake() override;
    // Plays the state "Play" from its start.
    void PlayAniation();
    const engine::MethodTable* methodTable() const override;
};

} // namespace cars::list

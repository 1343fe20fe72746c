#pragma once
// Scenery that follows the car or dresses the sky: a prop kept level with the car between two
// limits, the point Santa flies to, snowfall above the car, children playing in the snow, eyes
// that watch the driver, flying objects laid out along the sky and a midpoint keeper.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace cars::track {

class FollowScenode : public engine::Behaviour {
public:
    float leftHLimit = 0;
    float rightHLimit = 0;
    engine::Ref<engine::Transform> _targetTransform;
    engine::Vector3 leftBorder;
    engine::Vector3 rightBorder;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine WaitForCar();
};

class FollowPoint : public engine::Behaviour {
public:
    static inline engine::Ref<FollowPoint> Instance;

    engine::Ref<engine::Transform> followPoint;
    bool isTaken = false;

    void Start() override;
};

class SnowFollow : public engine::Behaviour {
public:
    static constexpr float kSnowHeight = 70;

    engine::Ref<engine::Transform> targetFollow;

    void Update() override;
};

class SnowKidsAnimation : public engine::Behaviour {
public:
    engine::Vector2 jumpPoint, fallPoint, movePoint;
    bool shouldRotate = false;
    bool _isAnimate = false;

    void Jump();
    void Fall();
    void Move();

    const engine::MethodTable* methodTable() const override;
};

struct Eye {
    engine::Ref<engine::Transform> eyeParent;
    engine::Ref<engine::Transform> eye;
    float radiusOfMovement = 0;
};

class StalkingEye : public engine::Behaviour {
public:
    std::vector<Eye> eyes;
    engine::Ref<engine::GameObject> _hero;

    void Start() override;
    void Update() override;
};

class FlyingObjectsGenerator : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> flyingObjects;
    float step = 40;
    float spawnPositionY = 0;
    float spawnPositionRangeY = 0;
    float spawnPositionZ = 10;
    float startPositionX = 0;
    bool initializeOnStart = false;

    void Start() override;
    void Shuffle();
    void Initialize();
};

class FixTrack : public engine::Behaviour {
public:
    bool isLocal = false;
    engine::Ref<engine::Transform> point1, point2, startPoint, endPoint;
    engine::Vector3 _middlePoint;

    void LateUpdate() override;
};

// Marks water objects for the content; it has no behaviour.
class WaterCulling : public engine::Behaviour {};

} // namespace cars::track

#pragma once
// Scenery that moves by itself: a bobbing lantern, a floating airship, an antenna wire between
// two points, and clouds that drift and wrap around the camera.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

namespace cars::track {

class AnimationChinaLightern : public engine::Behaviour {
public:
    float speed = 1;

    void Start() override;
    void Update() override;
};

class ArshipMove : public engine::Behaviour {
public:
    float time = 5;

    void Start() override;

private:
    void Rise();
};

class AntenaBody : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _top;
    engine::Ref<engine::Transform> _mount;
    bool useLocal = false;
    engine::Ref<engine::LineRenderer> _lineRenderer;

    void LateUpdate() override;
};

class Cloud : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _camera;
    float range = 0;
    float speed = -4;

    void Initialize(engine::Transform* camera, float spawnRange, float cloudSpeed);
    void Update() override;
};

class CloudsGenerator : public engine::Behaviour {
public:
    static inline engine::Ref<CloudsGenerator> instance;

    std::vector<engine::Ref<Cloud>> cloudsPool;
    float cloudsSpawnRangeX = 40;
    float speed = -4;

    void Awake() override;
    void Start() override;
    // Wraps a cloud that drifted out of range to the camera's other side.
    void GenerateCloud(engine::Transform* cloud, const engine::Transform* camera, float range) const;
};

} // namespace cars::track

#pragma once
// Keeps the main camera at a fixed offset from the sleigh.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace cars::race {

class SleighCamera : public engine::Behaviour {
public:
    engine::Vector3 _cameraOffset{0, 0, -10};

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> _mainCamera;
};

} // namespace cars::race

#pragma once
// Menu scenery that drifts sideways at its own speed, wrapped into the row, and is pushed by
// the finger's last movement on the carousel (which fades out with the carousel's decay).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class MovingObjects : public engine::Behaviour {
public:
    struct MoveObjects {
        engine::Ref<engine::GameObject> movingObject;
        float speed = 0; // units per second
    };
    std::vector<MoveObjects> objects;

    void Update() override;
};

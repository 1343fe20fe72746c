#pragma once
// A drop place: the side name it answers to, and whether a piece already sits on it.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class PositionProperty : public engine::Behaviour {
public:
    std::string tag;
    engine::Ref<engine::Transform> positionPoint;
    bool isTaken = false;

    void Awake() override { positionPoint = transform(); }
};

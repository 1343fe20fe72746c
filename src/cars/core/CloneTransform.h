#pragma once
// A snapshot of a transform's world position, world rotation and local scale.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace cars::core {

class CloneTransform {
public:
    explicit CloneTransform(const engine::Transform* transform)
        : Position(transform->position()), Rotation(transform->rotation()), LocalScale(transform->localScale()) {}

    void Reset(engine::Transform* transform) const {
        transform->SetPosition(Position);
        transform->SetRotation(Rotation);
        transform->SetLocalScale(LocalScale);
    }

    engine::Vector3 Position;
    engine::Quaternion Rotation;
    engine::Vector3 LocalScale;
};

} // namespace cars::core

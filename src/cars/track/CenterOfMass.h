#pragma once
// Moves the centre of mass of the body on the same object to a marker's local position.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace cars::track {

class CenterOfMass : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> centerOfMass;

    void Start() override;
};

} // namespace cars::track

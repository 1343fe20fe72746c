#pragma once
// On each wheel body: whether it touches a collider on the "Road" layer.

#include "engine/core/Behaviour.h"

namespace cars::core {

class GetOnRoad : public engine::Behaviour {
public:
    bool onRoad = false;

    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnCollisionExit2D(engine::Collision2D& collision) override;
};

} // namespace cars::core

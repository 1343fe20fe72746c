#pragma once
// Whether a sleigh or a wheel touches the road (any object whose tag contains "Road"). Road
// pieces overlap where they join, so the sensor counts the road objects it touches and reads
// off the ground only when it has left the last of them.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"

namespace cars::race {

class SleighOnGround : public engine::Behaviour {
public:
    bool IsOnGround() const { return isOnGround; }

    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnCollisionExit2D(engine::Collision2D& collision) override;

    bool isOnGround = false;

private:
    std::vector<engine::Ref<engine::Collider2D>> _roads;
};

} // namespace cars::race

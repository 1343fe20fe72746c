#pragma once
// Keeps a point beside a spinning wheel unrotated: it stays at its world offset from the parent
// taken when it woke, and never turns with it.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace cars::race {

class SleighFixRotation : public engine::Behaviour {
public:
    void Awake() override;
    void LateUpdate() override;
    // Puts the point back in place now (LateUpdate does it every frame).
    void Fix();

    engine::Vector3 offset() const { return _offset; }

private:
    engine::Vector3 _offset;
};

} // namespace cars::race

#pragma once
// Which way a sleigh or a wheel is heading. A body held braked at a standstill turns round: the
// direction flips on every frame in which it is slow and a brake is held.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
} // namespace engine

namespace cars::race {

class SleighDirection : public engine::Behaviour {
public:
    enum class MovementDirrection { forward = 0, backward = 1 };

    // Shared by every sensor: false while the sleigh's brake is held (the sleigh drive sets it at
    // each physics step).
    static inline bool canUpdateDirection = true;
    static constexpr float kTurnSpeed = 0.5f;

    MovementDirrection Direction() const { return _currentDirrection; }
    void SwitchDirrection();

    void Awake() override;
    void Update() override;

private:
    MovementDirrection _currentDirrection = MovementDirrection::forward;
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
};

} // namespace cars::race

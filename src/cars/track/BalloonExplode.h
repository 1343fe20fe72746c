#pragma once
// A balloon that bursts when the car (or the fire crane, or a tap) hits it; its burst
// animation removes it at the end.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace cars::track {

class BalloonExplode : public engine::Behaviour {
public:
    static constexpr const char* kBoom = "Boom";

    engine::Ref<engine::Animator> _animator;
    int _carsLayerMask = -1;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnMouseDown() override;
    void DestroyBalloon();

    const engine::MethodTable* methodTable() const override;

private:
    void Burst();
};

} // namespace cars::track

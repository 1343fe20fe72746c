#pragma once
// A jump pad: throws the car up once, then stays disarmed until its collider is switched on
// again (an animation event of the pad does that).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace cars::track {

class Trampline : public engine::Behaviour {
public:
    static constexpr int kJumpLayer = 8;

    float force = 20000;
    bool isRebindAnimation = true;
    std::string parametr;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Collider2D> _collider;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void ResetParametr();
    void SwitchOnCollider();

    const engine::MethodTable* methodTable() const override;
};

} // namespace cars::track

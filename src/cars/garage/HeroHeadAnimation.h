#pragma once
// The tap target on the driver's head: in the garage's first department (painting) a tap or a
// finger sliding onto the head makes the driver cough or sneeze, unless a paint tool at work has
// switched that off. Outside the garage the head switches itself off.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace cars::core {
class HeroAnimation;
}

namespace cars::garage {

class HeroHeadAnimation : public engine::Behaviour {
public:
    engine::Ref<core::HeroAnimation> _heroAnimator;
    bool canPlayAnimation = true;

    void Start() override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;
    // The reaction to a touch, when the garage shows its first department.
    void React();
};

} // namespace cars::garage

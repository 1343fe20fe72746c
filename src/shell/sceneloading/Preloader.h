#pragma once
// A "busy" indicator: a row (or ring) of dots that pulse in turn, in alpha and size, while
// the indicator's object is active.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "src/shell/tween/TweenUI.h"

namespace Quentavor::Misc {

class Preloader : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> dots;
    float animationTime = 1;
    float minAlpha = 0;
    float maxAplha = 1;
    std::shared_ptr<TweenUI::Base> animationTween;

    Preloader() = default;
    // Copies the settings; a copy runs its own cycle.
    Preloader(const Preloader& other)
        : Behaviour(other),
          dots(other.dots),
          animationTime(other.animationTime),
          minAlpha(other.minAlpha),
          maxAplha(other.maxAplha) {}

    void OnEnable() override;
    void OnDisable() override;

    // Poses every dot for the cycle fraction f: dot i peaks at f = 1 - i/n.
    void ApplyCycle(float f);
};

} // namespace Quentavor::Misc

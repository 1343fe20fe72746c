#pragma once
// The two-colour sky behind the cars ("_Color2" of its material on top, "_Color" at the bottom):
// blends both colours to new ones over twice the given time, and gives the material its own
// colours back when it goes, since the material may be shared with other scenes.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class SpriteRenderer;
}

namespace cars::accessories {

class SkyView : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Color startColor1;  // "_Color" at start
    engine::Color startColor2;  // "_Color2" at start
    engine::Tween _myTween;

    void Start() override;
    void OnDestroy() override;
    // With time 0 the colours are reached at the next tween update.
    void ColorTo(engine::Color toTopColor, engine::Color toBottomColor, float time);

private:
    bool recorded_ = false;
};

} // namespace cars::accessories

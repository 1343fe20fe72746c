#pragma once
// The lamp of the lullaby: a tap switches the light off, once until the game is reset.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace Lullaby {

class LullabyController;

class LightsOff : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> partLight1;
    engine::Ref<engine::SpriteRenderer> partLight2;
    engine::Ref<engine::SpriteRenderer> _lightOn;

    void TakeProperties(LullabyController* controller);
    void LightOff();
    void ResetLights();
    bool isOff() const { return _isOff; }

    void OnPointerClick(engine::PointerEventData&) override { LightOff(); }

private:
    engine::Ref<LullabyController> _lullabyController;
    bool _isOff = false;
};

} // namespace Lullaby

#pragma once
// The lullaby: the child covers the animal and switches the lamp off; the room darkens, the
// animal sleeps, the lullaby plays and sheep walk past. Once the tutorial is passed (or when
// the lullaby is not the hub's first game) the game does both by itself after a few seconds.

#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"
#include "src/minigames/hub/SceneController.h"
#include "src/minigames/lullaby/LightsOff.h"
#include "src/minigames/lullaby/SleepAnimal.h"

namespace Lullaby {

class LullabyController : public SceneController {
public:
    static constexpr float kNightAlpha = 0.4f;

    engine::Ref<engine::Animator> animalAnimator;
    engine::Ref<SleepAnimal> sleepAnimal;
    bool isCovered = false;
    bool isLightOff = false;

    void TakeComponentProperties() override;
    void PlayScene() override;
    void ResetScene() override;

    LightsOff* lights() const { return _lightsOff.get(); }

private:
    engine::Ref<LightsOff> _lightsOff;
    engine::Tween _autoCover;
    engine::Tween _autoLight;
};

} // namespace Lullaby

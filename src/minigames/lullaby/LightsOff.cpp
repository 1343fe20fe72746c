/*
 * Turns the lamp off for a tap or for the controller's timer, and passes the change on to the
 * animal, the tutorial, the darkness and the sounds. `_isOff` blocks repeats until `ResetLights`,
 * and `TakeProperties` must come first, since without a controller `LightOff` does nothing.
 */
#include "src/minigames/lullaby/LightsOff.h"

#include "engine/tween/Tweens.h"
#include "src/minigames/lullaby/LullabyController.h"
#include "src/minigames/lullaby/LullabySceneEffects.h"
#include "src/minigames/lullaby/LullabySoundsController.h"
#include "src/minigames/lullaby/LullabyTutorial.h"

namespace Lullaby {

void LightsOff::TakeProperties(LullabyController* controller) { _lullabyController = controller; }

void LightsOff::LightOff() {
    LullabyController* game = _lullabyController.get();
    if (_isOff || !game) return;
    // Set before the tutorial is told: `NextHintFinger` reads this flag and would otherwise point
    // at the lamp again.
    game->isLightOff = true;
    if (engine::Animator* animal = game->animalAnimator.get()) animal->SetTrigger("Sleep");
    if (LullabyTutorial* tutorial = LullabyTutorial::instance.get()) {
        if (engine::Animator* hint = tutorial->lightHint.get()) hint->SetTrigger("Hide");
        tutorial->NextHintFinger();
    }
    if (LullabySceneEffects* effects = LullabySceneEffects::instance.get())
        effects->BlackoutSwitcher(LullabyController::kNightAlpha, 3.0f);
    if (LullabySoundsController* sounds = LullabySoundsController::instance.get()) sounds->PlayLampPress();
    for (auto* ref : {&partLight1, &partLight2, &_lightOn}) {
        engine::SpriteRenderer* light = ref->get();
        if (!light) continue;
        // The lamp's sprites fade out in 0.2 s, while the room takes 3 s to darken.
        engine::tween::To<float>(
            light, [light] { return light->color.a; }, [light](float a) { light->color.a = a; }, 0.0f, 0.2f);
    }
    _isOff = true;
}

void LightsOff::ResetLights() {
    _isOff = false;
    for (auto* ref : {&partLight1, &partLight2, &_lightOn})
        if (engine::SpriteRenderer* light = ref->get()) light->color = {1, 1, 1, 1};
}

} // namespace Lullaby

/*
 * Runs one round of the lullaby: hands itself to the bed and the lamp, starts the music, and then
 * either guides the child or schedules both actions itself. The bed and the lamp write their
 * progress into `isCovered` and `isLightOff`, which the tutorial reads to choose its hint.
 */
#include "src/minigames/lullaby/LullabyController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/lullaby/LullabySceneEffects.h"
#include "src/minigames/lullaby/LullabySoundsController.h"
#include "src/minigames/lullaby/LullabyTutorial.h"
#include "src/minigames/lullaby/SheepsPool.h"

namespace Lullaby {

void LullabyController::TakeComponentProperties() {
    _lightsOff = gameObject()->GetComponent<LightsOff>();
    if (SleepAnimal* bed = sleepAnimal.get()) bed->TakeProperties(this);
    if (LightsOff* lamp = _lightsOff.get()) lamp->TakeProperties(this);
}

void LullabyController::PlayScene() {
    if (LullabySoundsController* sounds = LullabySoundsController::instance.get()) sounds->PlayMainSound();
    LullabyTutorial* tutorial = LullabyTutorial::instance.get();
    if (tutorial) tutorial->TakeController(this);
    ChangeGames* hub = ChangeGames::instance.get();
    const bool guided = hub && hub->TutorialDue();
    if (!guided) {
        if (tutorial) {
            tutorial->HideGlowHints();
            tutorial->HideFinger();
            tutorial->ShowGlowHints();
        }
        // The ranges meet at 7 s, so the cover is due before the light. Either call does nothing
        // if the child has already done that step.
        _autoCover = engine::tween::DelayedCall(this, engine::Random::Range(6.0f, 7.0f), [this] {
            if (SleepAnimal* bed = sleepAnimal.get()) bed->AnimalCover();
        });
        _autoLight = engine::tween::DelayedCall(this, engine::Random::Range(7.0f, 8.0f), [this] {
            if (LightsOff* lamp = _lightsOff.get()) lamp->LightOff();
        });
    } else if (tutorial) {
        tutorial->ShowFinger();
        tutorial->HideGlowHints();
    }
}

void LullabyController::ResetScene() {
    isCovered = false;
    isLightOff = false;
    // A timer left running would cover the animal or switch the lamp off in the next round.
    _autoCover.Kill();
    _autoLight.Kill();
    if (SheepsPool* pool = SheepsPool::instance.get()) pool->ResetSheeps();
    if (engine::Animator* animal = animalAnimator.get()) {
        // `SetToSleep` drops layer 1 to weight 0, so the awake layer must be brought back here.
        if (animal->layerCount() > 1) animal->SetLayerWeight(1, 1);
        animal->Rebind();
    }
    if (SleepAnimal* bed = sleepAnimal.get()) bed->ResetAnimal();
    if (LightsOff* lamp = _lightsOff.get()) lamp->ResetLights();
    if (LullabySceneEffects* effects = LullabySceneEffects::instance.get()) effects->ResetEffects();
}

} // namespace Lullaby

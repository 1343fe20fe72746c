/*
 * Points a finger at the next thing to do and makes hint objects glow, both after a delay.
 * `ShowFinger` picks its target from the controller's flags, so `TakeController` must run first
 * and the flags must be up to date before each call.
 */
#include "src/minigames/lullaby/LullabyTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "src/appstate/UserPreferences.h"
#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/lullaby/LullabyController.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

void LullabyTutorial::TakeController(Lullaby::LullabyController* controller) { _lullabyController = controller; }

void LullabyTutorial::FadeFinger(float alpha, float duration) {
    engine::SpriteRenderer* sprite = fingerSprite.get();
    if (!sprite) return;
    engine::tween::To<float>(
        sprite, [sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, alpha, duration);
}

void LullabyTutorial::ShowHint(engine::Animator* hint) {
    if (!hint) return;
    hint->SetEnabled(true);
    // Rebinding returns the hint to its initial state, so that "Show" plays from there whatever
    // ran before.
    hint->Rebind();
    hint->SetTrigger("Show");
}

void LullabyTutorial::ShowFinger() {
    ChangeGames* hub = ChangeGames::instance.get();
    Lullaby::LullabyController* game = _lullabyController.get();
    if (!hub || !hub->TutorialDue() || !game) return;
    // Remembered once, before the finger can be hung under a sheep; the lamp and blanket hints
    // need this parent back.
    if (!_parentTaken && finger) {
        _fingerParent = finger->parent();
        _parentTaken = true;
    }
    auto press = [this] {
        FadeFinger(1.0f, 0.5f);
        if (engine::Animator* a = fingerAnimator.get()) a->SetTrigger("press");
    };
    // The lamp comes first even if the animal is already covered; with the light off, the choice
    // is the blanket or, once covered, a sheep.
    if (!game->isLightOff) {
        _fingerMove = engine::tween::DelayedCall(this, kHintDelay, [this, press] {
            if (engine::Transform* f = finger.get()) {
                f->SetParent(_fingerParent.get(), true);
                f->SetPosition(lampPos);
            }
            press();
            ShowHint(lightHint.get());
        });
    } else if (game->isCovered) {
        // After a sheep has been tapped there is nothing left to point at.
        if (isPassSheep) return;
        _fingerMove = engine::tween::DelayedCall(this, kSheepDelay, [this, press] {
            engine::Transform* f = finger.get();
            if (f && sheep) {
                // As a child of the sheep at local zero, the finger walks along with it.
                f->SetParent(sheep.get(), false);
                f->SetLocalPosition({0, 0, 0});
            }
            press();
        });
    } else {
        _fingerMove = engine::tween::DelayedCall(this, kHintDelay, [this, press] {
            if (engine::Transform* f = finger.get()) {
                f->SetParent(_fingerParent.get(), true);
                f->SetPosition(blanketPos);
            }
            press();
            ShowHint(bedHint.get());
        });
    }
}

void LullabyTutorial::HideFinger() {
    // Fading alone is not enough: a hint still waiting for its delay would show the finger again.
    _fingerMove.Kill();
    FadeFinger(0.0f, 0.2f);
}

void LullabyTutorial::ShowGlowHints() {
    _glowHints = engine::tween::DelayedCall(this, engine::Random::Range(2.0f, 3.0f), [this] {
        // The flags are read when the delay ends, so a step done in the meantime gets no glow.
        Lullaby::LullabyController* game = _lullabyController.get();
        if (!game) return;
        if (!game->isCovered) ShowHint(bedHint.get());
        if (!game->isLightOff) ShowHint(lightHint.get());
    });
}

void LullabyTutorial::HideGlowHints() {
    if (engine::Animator* a = bedHint.get()) a->SetTrigger("Hide");
    if (engine::Animator* a = lightHint.get()) a->SetTrigger("Hide");
}

void LullabyTutorial::TutorialPass() {
    HideFinger();
    if (engine::Animator* a = fingerAnimator.get()) a->SetEnabled(false);
    // The hub's flag covers the running session's state, while the preference is stored under the
    // current scene's name.
    if (ChangeGames* hub = ChangeGames::instance.get()) hub->isPassTutorial = true;
    UserPreferences::Instance()->SetTutorialPass(GlobalSceneManager::currentSceneName(), true);
}

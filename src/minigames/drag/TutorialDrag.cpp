/*
 * Runs the finger demonstration in two stages: a delayed call waits, then BuildLoop creates a
 * repeating sequence of fades, moves and animator triggers. Each stage has its own tween handle,
 * and stopping kills both before fading the finger out.
 */
#include "src/minigames/drag/TutorialDrag.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/minigames/hub/ChangeGames.h"

void TutorialDrag::PlayFingerAnimation(engine::Transform* targetObject) {
    ChangeGames* hub = ChangeGames::instance.get();
    if (!hub || hub->isPassTutorial || !targetObject) {
        // A refused request also ends a demonstration that is already waiting or looping.
        StopFingerTutorial();
        return;
    }
    // Held as a Ref because the target may be destroyed during the delay. Its position is read
    // only when the delay ends, so movement until then is taken into account.
    engine::Ref<engine::Transform> target(targetObject);
    _moveFingerTween = engine::tween::DelayedCall(this, kStartDelay, [this, target] {
        if (engine::Transform* t = target.get()) {
            engine::Vector3 p = t->position();
            BuildLoop({p.x, p.y});
        }
    });
}

void TutorialDrag::BuildLoop(engine::Vector2 target) {
    engine::Transform* f = finger.get();
    if (!f) return;
    // The start is relative to the target, while `end` is used as a world position: target (2, 1)
    // with offset (1, -1) starts at (3, 0).
    const engine::Vector2 start = target + beginOffset;
    f->SetPosition({start.x, start.y, 0});
    if (engine::SpriteRenderer* sprite = fingerSprite.get()) sprite->color = transperent;
    // One pass takes 0.3 + 0.5 + 0.5 + 1.5 + 0.3 = 3.1 seconds.
    _sequenceFinger = engine::tween::NewSequence()
                          .Append(Fade({1, 1, 1, 1}, 0.3f))
                          .Append(engine::tween::Move(f, {target.x, target.y, 0}, 0.5f).SetEase(engine::Ease::OutSine))
                          .AppendCallback(this, [this] { Trigger("down"); })
                          .AppendInterval(0.5f)
                          .Append(engine::tween::Move(f, {end.x, end.y, 0}, 1.5f).SetEase(engine::Ease::OutSine))
                          .AppendCallback(this, [this] { Trigger("up"); })
                          .Append(Fade(transperent, 0.3f))
                          .SetLoops(-1);
}

engine::Tween TutorialDrag::Fade(engine::Color to, float duration) {
    engine::SpriteRenderer* sprite = fingerSprite.get();
    // Without a sprite an empty delay of the same length takes the fade's place, so the sequence
    // keeps its timing.
    if (!sprite) return engine::tween::DelayedCall(this, duration, [] {}, false);
    return engine::tween::To<engine::Color>(
        sprite, [sprite] { return sprite->color; }, [sprite](engine::Color c) { sprite->color = c; }, to, duration);
}

void TutorialDrag::Trigger(const char* trigger) {
    if (engine::Animator* animator = fingerAnimator.get()) animator->SetTrigger(trigger);
}

void TutorialDrag::StopFingerTutorial() {
    // The loop must be killed before the fade below, or both would write the sprite's colour.
    _sequenceFinger.Kill();
    _moveFingerTween.Kill();
    Fade(transperent, 0.3f);
}

/*
 * Shows a pointing finger after a delay and either loops a drag gesture or fades in on a button.
 * Each tutorial step tests Due, then stores a delayed call in _callFinger; when that fires, the
 * gesture it starts is kept in _fingerTween. HideFinger ends both, so a caller moving on to
 * another step hides the finger first and schedules afterwards.
 */
#include "src/minigames/robot/PuzzleTurtorial.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/minigames/hub/ChangeGames.h"

// Without a hub nothing is due, and a negative scene index passes just like index 0.
bool PuzzleTurtorial::Due() const {
    ChangeGames* hub = ChangeGames::instance.get();
    return hub && !hub->isPassTutorial && hub->currentScene <= 0;
}

// Due is tested here and not again when the delay runs out, so a step that has become stale must
// be cancelled through HideFinger.
void PuzzleTurtorial::Schedule(float delay, void (PuzzleTurtorial::*step)()) {
    if (!Due()) return;
    _callFinger = engine::tween::DelayedCall(this, delay, [this, step] { (this->*step)(); });
}

void PuzzleTurtorial::TutorialLegRobot() { Schedule(2.0f, &PuzzleTurtorial::LegLoop); }
void PuzzleTurtorial::TutorialAttachment() { Schedule(2.0f, &PuzzleTurtorial::AttachmentLoop); }
void PuzzleTurtorial::TutorialApplyButton() {
    if (!Due()) return;
    _callFinger = engine::tween::DelayedCall(this, 2.0f, [this] { PressAt(applyButtonPos.get()); });
}
void PuzzleTurtorial::TutorialNextButton() {
    if (!Due()) return;
    _callFinger = engine::tween::DelayedCall(this, 7.0f, [this] { PressAt(nextButtonPos.get()); });
}

engine::Tween PuzzleTurtorial::Fade(float alpha, float duration) {
    engine::SpriteRenderer* sprite = fingerSprite.get();
    // Without a sprite an empty delay of the same length stands in, so the sequences keep their
    // timing.
    if (!sprite) return engine::tween::DelayedCall(this, duration, [] {}, false);
    return engine::tween::To<engine::Color>(
        sprite, [sprite] { return sprite->color; }, [sprite](engine::Color c) { sprite->color = c; }, {1, 1, 1, alpha},
        duration);
}

engine::Tween PuzzleTurtorial::MoveTo(engine::Vector2 to, float duration) {
    return engine::tween::Move(transform(), {to.x, to.y, 0}, duration).SetEase(engine::Ease::OutSine);
}

void PuzzleTurtorial::Trigger(const char* trigger) {
    if (engine::Animator* a = fingerAnimator.get()) a->SetTrigger(trigger);
}

void PuzzleTurtorial::LegLoop() {
    engine::Transform* leg = legPosition.get();
    if (!leg) return;
    transform()->SetPosition(leg->position());
    // One round takes 3.1 s: 0.3 fade in, 0.5 wait, 0.5 move, 1.5 hold, 0.3 fade out. The hold is
    // the second move, which goes to where the finger already is.
    _fingerTween = engine::tween::NewSequence()
                       .AppendCallback(this, [this] { Trigger("down"); })
                       .Append(Fade(1, 0.3f))
                       .AppendInterval(0.5f)
                       .Append(MoveTo(targetLegPos, 0.5f))
                       .AppendCallback(this, [this] { Trigger("up"); })
                       .Append(MoveTo(targetLegPos, 1.5f))
                       .Append(Fade(0, 0.3f))
                       .AppendCallback(this, [this] {
                           if (engine::Transform* l = legPosition.get()) transform()->SetPosition(l->position());
                       })
                       .SetLoops(-1);
}

void PuzzleTurtorial::AttachmentLoop() {
    engine::Transform* start = attachmentPos.get();
    if (!start) return;
    // Taken once, so each round returns to the same point even if the attachment moves meanwhile;
    // LegLoop reads its position anew.
    const engine::Vector3 from = start->position();
    transform()->SetPosition(from);
    _fingerTween = engine::tween::NewSequence()
                       .AppendCallback(this, [this] { Trigger("down"); })
                       .Append(Fade(1, 0.3f))
                       .AppendInterval(0.5f)
                       .Append(MoveTo({from.x, from.y}, 0.5f))
                       .Append(MoveTo(headPosition, 1.0f))
                       .AppendCallback(this, [this] { Trigger("up"); })
                       .Append(Fade(0, 0.3f))
                       .AppendCallback(this, [this, from] { transform()->SetPosition(from); })
                       .SetLoops(-1);
}

void PuzzleTurtorial::PressAt(engine::Transform* where) {
    Trigger("press");
    if (where) {
        engine::Vector3 p = where->position();
        // Keeps the finger's own depth; the target supplies only x and y.
        transform()->SetPosition({p.x, p.y, transform()->position().z});
    }
    _fingerTween = Fade(1, 0.3f);
}

void PuzzleTurtorial::HideFinger() {
    // Both are killed before the fade, or a waiting call or a running loop would bring the finger
    // back.
    _callFinger.Kill();
    _fingerTween.Kill();
    Fade(0, 0.3f);
    if (engine::Animator* a = fingerAnimator.get()) a->Rebind();
}

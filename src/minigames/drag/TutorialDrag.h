/*
 * Holds the finger's parts, its path settings and the handles of its two stages, the delay and the
 * loop. Other code normally goes through the static Play and Stop, which do nothing while no
 * finger is registered.
 */
#pragma once
// The finger that shows the child which object to drag and where, looping until stopped.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

class TutorialDrag : public engine::Behaviour {
public:
    static inline engine::Ref<TutorialDrag> instance;
    static constexpr float kStartDelay = 2.0f;

    engine::Ref<engine::Transform> finger;
    engine::Ref<engine::SpriteRenderer> fingerSprite;
    engine::Ref<engine::Animator> fingerAnimator;
    // Added to the target's position to find where the finger appears.
    engine::Vector2 beginOffset;
    // World position where the finger lifts, not an offset from the target.
    engine::Vector2 end;
    engine::Color transperent{1, 1, 1, 0};

    // The component that wakes last takes over the registration.
    void Awake() override { instance = this; }

    void PlayFingerAnimation(engine::Transform* targetObject);
    void StopFingerTutorial();
    // The registered finger, if any.
    static void Play(engine::Transform* targetObject) {
        if (TutorialDrag* t = instance.get()) t->PlayFingerAnimation(targetObject);
    }
    static void Stop() {
        if (TutorialDrag* t = instance.get()) t->StopFingerTutorial();
    }

    // False during the start delay, when waiting() is true instead; the sequence exists only once
    // the delay has ended.
    bool looping() const { return _sequenceFinger.IsActive(); }
    bool waiting() const { return _moveFingerTween.IsActive(); }

private:
    void BuildLoop(engine::Vector2 target);
    engine::Tween Fade(engine::Color to, float duration);
    void Trigger(const char* name);

    engine::Tween _moveFingerTween;
    engine::Sequence _sequenceFinger;
};

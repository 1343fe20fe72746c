#pragma once
// The robot puzzle's finger: a leg to drag, then an attachment, the apply button and the next
// button, each shown only in the hub's first game while its tutorial is due.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

class PuzzleTurtorial : public engine::Behaviour {
public:
    static inline engine::Ref<PuzzleTurtorial> instance;

    engine::Ref<engine::SpriteRenderer> fingerSprite;
    engine::Ref<engine::Animator> fingerAnimator;
    engine::Ref<engine::Transform> legPosition;
    engine::Vector2 targetLegPos;
    engine::Ref<engine::Transform> attachmentPos;
    engine::Vector2 headPosition;
    engine::Ref<engine::Transform> applyButtonPos;
    engine::Ref<engine::Transform> nextButtonPos;

    void Awake() override { instance = this; }

    void TutorialLegRobot();
    void TutorialAttachment();
    void TutorialApplyButton();
    void TutorialNextButton();
    void HideFinger();

    bool looping() const { return _fingerTween.IsActive(); }
    bool pending() const { return _callFinger.IsActive(); }

private:
    bool Due() const;
    void Schedule(float delay, void (PuzzleTurtorial::*step)());
    void LegLoop();
    void AttachmentLoop();
    void PressAt(engine::Transform* where);
    engine::Tween Fade(float alpha, float duration);
    engine::Tween MoveTo(engine::Vector2 to, float duration);
    void Trigger(const char* trigger);

    engine::Tween _callFinger;
    engine::Tween _fingerTween;
};

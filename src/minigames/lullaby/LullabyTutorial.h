/*
 * Keeps the hint objects and the single pending finger move of the tutorial. The lamp and the
 * animal call `NextHintFinger` after changing the controller's state, and a tapped sheep calls
 * `TutorialPass`.
 */
#pragma once
// The lullaby's finger and glowing hints: lamp first, then the blanket, then a sheep to tap.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace Lullaby {
class LullabyController;
}

class LullabyTutorial : public engine::Behaviour {
public:
    static inline engine::Ref<LullabyTutorial> instance;
    static constexpr float kHintDelay = 2.0f;
    static constexpr float kSheepDelay = 10.0f;

    engine::Ref<engine::Transform> finger;
    engine::Ref<engine::SpriteRenderer> fingerSprite;
    // Both points are world positions, applied after the finger is back under its first parent.
    engine::Vector3 lampPos;
    engine::Vector3 blanketPos;
    engine::Ref<engine::Transform> sheep;
    engine::Ref<engine::Animator> fingerAnimator;
    engine::Ref<engine::Animator> lightHint;
    engine::Ref<engine::Animator> bedHint;
    // Set by a tap on a sheep; from then on `ShowFinger` offers no sheep hint.
    bool isPassSheep = false;

    void Awake() override { instance = this; }
    void TakeController(Lullaby::LullabyController* controller);

    void ShowFinger();
    void HideFinger();
    void NextHintFinger() {
        // Hiding must come first, because it kills `_fingerMove`; the other way round it would
        // kill the hint just scheduled.
        HideFinger();
        ShowFinger();
    }
    void ShowGlowHints();
    void HideGlowHints();
    void TutorialPass();

    bool fingerPending() const { return _fingerMove.IsActive(); }

private:
    void FadeFinger(float alpha, float duration);
    static void ShowHint(engine::Animator* hint);

    engine::Ref<Lullaby::LullabyController> _lullabyController;
    engine::Tween _fingerMove;
    engine::Tween _glowHints;
    engine::Ref<engine::Transform> _fingerParent;
    bool _parentTaken = false;
};

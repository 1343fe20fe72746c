/*
 * Plays the ending of one placed picture by the state name that belongs to its type. GetAnimator
 * must run before FinalAnimation, which does nothing without an animator or on an inactive object.
 */
#include "src/minigames/transport/EndingTween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

const char* EndingTween::StateOf(TypeEndTween type) {
    switch (type) {
    case TypeEndTween::Jump: return "Jump";
    case TypeEndTween::Swing: return "Swing";
    case TypeEndTween::ForGuitars: return "Guitars";
    case TypeEndTween::Vegetables: return "End";
    case TypeEndTween::Wear: return "Wear";
    }
    return "Default";
}

void EndingTween::GetAnimator() {
    _animator = gameObject()->GetComponent<engine::Animator>();
    if (engine::Animator* a = _animator.get()) a->SetEnabled(true);
}

void EndingTween::FinalAnimation(bool switcher, float delay) {
    if (!gameObject()->activeInHierarchy()) return;
    engine::Animator* animator = _animator.get();
    if (!animator) return;
    // Switching off returns to "Default" at once and ignores the delay. Vegetables are the
    // exception: they play "End" whether switched on or off.
    if (!switcher && typeEndFinalTween != TypeEndTween::Vegetables) {
        animator->Play("Default", 0, 0.0f);
        return;
    }
    engine::Ref<engine::Animator> ref(animator);
    // StateOf returns string literals, so the pointer is still valid when the delayed call runs.
    const char* state = StateOf(typeEndFinalTween);
    engine::tween::DelayedCall(this, delay, [ref, state] {
        if (engine::Animator* a = ref.get()) a->Play(state);
    });
}

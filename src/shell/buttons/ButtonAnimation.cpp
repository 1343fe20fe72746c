/*
 * Pulses a button by letting two size tweens start each other from their completion callbacks.
 * Start has to run first, since it finds the rectangle and stores both sizes. Stopping kills the
 * running tween, which breaks the chain, and then eases the button back to its normal size.
 */
#include "src/shell/buttons/ButtonAnimation.h"

#include "engine/core/MethodTable.h"
#include "engine/tween/Tweens.h"

namespace {
// The rect is passed as the tween's target as well as captured, which is what lets KillTweensOf
// find the tween later.
engine::Tween SizeTo(engine::RectTransform* rect, engine::Vector2 size, float duration) {
    return engine::tween::To<engine::Vector2>(
        rect, [rect] { return rect->sizeDelta(); }, [rect](engine::Vector2 v) { rect->SetSizeDelta(v); }, size,
        duration);
}
} // namespace

void ButtonAnimation::Start() {
    // On an object without a RectTransform the cast gives null, and the other methods then return
    // at once.
    button = dynamic_cast<engine::RectTransform*>(transform());
    if (engine::RectTransform* rect = button.get()) {
        engine::Rect r = rect->rect();
        _defaultState = {r.width, r.height};
        // Delta is added to each side, not multiplied: 300 x 100 with a delta of 100 grows to 400
        // x 200.
        _scaledState = {r.width + delta, r.height + delta};
    }
}

void ButtonAnimation::ScaleAnimation() {
    engine::RectTransform* rect = button.get();
    if (!rect) return;
    SizeTo(rect, _scaledState, 0.7f).SetEase(engine::Ease::InSine).OnComplete(this, &ButtonAnimation::ShrinkBack);
}

void ButtonAnimation::ShrinkBack() {
    engine::RectTransform* rect = button.get();
    if (!rect) return;
    SizeTo(rect, _defaultState, 0.7f).SetEase(engine::Ease::OutSine).OnComplete(this, &ButtonAnimation::ScaleAnimation);
}

void ButtonAnimation::StopAnimation() {
    engine::RectTransform* rect = button.get();
    if (!rect) return;
    // Must come before the new tween, which has the same target and would otherwise be killed too.
    engine::tween::KillTweensOf(rect);
    SizeTo(rect, _defaultState, 0.3f);
}

const engine::MethodTable* ButtonAnimation::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("ScaleAnimation", &ButtonAnimation::ScaleAnimation)
                                                 .Add("StopAnimation", &ButtonAnimation::StopAnimation);
    return &table;
}

/*
 * Marks one hub button as current by tweening it 10 units up and parenting the frame to it. Each
 * move first sends the button kept in `_previousButtonId` back to rest, so that id must follow the
 * marked button.
 */
#include "src/minigames/hub/SelecterMove.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace {

engine::Tween AnchoredY(engine::RectTransform* rect, float y, float duration) {
    return engine::tween::To<float>(
        rect, [rect] { return rect->anchoredPosition().y; },
        [rect](float v) { rect->SetAnchoredPosition({rect->anchoredPosition().x, v}); }, y, duration);
}

} // namespace

engine::RectTransform* SelecterMove::Button(int id) const {
    if (id < 0 || id >= static_cast<int>(transformButtons.size())) return nullptr;
    return transformButtons[static_cast<size_t>(id)].get();
}

void SelecterMove::Start() {
    if (!instance) instance = this;
    if (engine::RectTransform* button = Button(_previousButtonId)) AnchoredY(button, initialYPosition + 10, kTweenTime);
}

void SelecterMove::MoveSelecter(int buttonId) {
    if (engine::RectTransform* previous = Button(_previousButtonId)) {
        AnchoredY(previous, initialYPosition, kTweenTime);
        engine::tween::Scale(previous, 1.0f, kTweenTime);
    }
    engine::RectTransform* button = Button(buttonId);
    // An id outside the list ends the move here: the old button is already on its way down, but
    // the frame and `_previousButtonId` stay.
    if (!button) return;
    if (engine::RectTransform* frame = selecter.get()) {
        // False keeps the frame's local placement, so it sits on the new button as it did on the
        // old one.
        frame->SetParent(button, false);
        frame->SetSiblingIndex(2);
    }
    AnchoredY(button, button->anchoredPosition().y + 10, kTweenTime);
    engine::tween::Scale(button, 1.07f, kTweenTime);
    _previousButtonId = buttonId;
}

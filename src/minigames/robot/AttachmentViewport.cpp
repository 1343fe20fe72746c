/*
 * Slides the bar between its shown and hidden local x, and turns list steps into tweens of the
 * content's local y; a flag keeps the steps apart and a drag cancels a running one.
 */
#include "src/minigames/robot/AttachmentViewport.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

void AttachmentViewport::SwitchAttachmentMenu(bool on) {
    if (on) {
        gameObject()->SetActive(true);
        engine::Camera* camera = engine::Camera::main();
        const float x = camera && camera->aspect() > 2.0f ? wideShownX : shownX;
        engine::tween::LocalMoveX(transform(), x, 0.3f);
        return;
    }
    engine::Ref<engine::GameObject> self(gameObject());
    // Deactivation waits for the slide to end, so the bar is seen leaving; the Ref lets the
    // callback do nothing if the object is gone by then.
    engine::tween::LocalMoveX(transform(), hiddenX, 0.1f).OnComplete([self] {
        if (engine::GameObject* go = self.get()) go->SetActive(false);
    });
}

float AttachmentViewport::normalizedPosition() const {
    engine::Transform* list = scrollContent.get();
    if (!list || scrollLength <= 0) return 1;
    // 1 at the top of the list, 0 at its end.
    return 1.0f - list->localPosition().y / scrollLength;
}

void AttachmentViewport::Scroll(float by) {
    if (isTweened) return;
    engine::Transform* list = scrollContent.get();
    if (!list || scrollLength <= 0) return;
    isTweened = true;
    // The lock outlasts the 0.2 s move, so the next step reads a settled position.
    engine::tween::DelayedCall(this, 0.3f, [this] { isTweened = false; });
    // With scrollLength 10 and y 4 the position is 0.6; a step of +0.2 gives 0.8, which is y 2.
    const float target = std::clamp(normalizedPosition() + by, 0.0f, 1.0f);
    _buttonTween = engine::tween::LocalMoveY(list, (1.0f - target) * scrollLength, 0.2f);
}

void AttachmentViewport::OnBeginDrag(engine::PointerEventData&) {
    _buttonTween.Kill();
    isTweened = false;
}

/*
 * Takes an object from its authored pose to a spawn place and, by dragging, back again.
 * SetObjectController records the pose as the goal, so it has to run before ActivateObject moves
 * the object. A drag then ends in PasteObject or ReturnObject, both of which release the shared
 * touch count through DragEnded. That count, kept in DragController, holds the places' colliders
 * on while another finger still drags. Placing also notifies the controller, which may start the
 * next stage.
 */
#include "src/minigames/sizes/DragObjectSize.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "src/minigames/drag/ColliderSwitcher.h"
#include "src/minigames/drag/SortingOrder.h"
#include "src/minigames/drag/TutorialDrag.h"
#include "src/minigames/sizes/SetAnimationTrigger.h"
#include "src/minigames/sizes/SizesController.h"
#include "src/minigames/sizes/SizesSoundsController.h"

void DragObjectSize::SetObjectController(SizesController* controller) {
    _sizesController = controller;
    engine::Transform* t = transform();
    _startAngle = t->localEulerAngles();
    _startScale = t->localScale();
    const float m = magnificationFactor;
    _magnification = {m, m, 0};
    // Overshoot for the pop-up: with a factor of 1 the object grows to 1.2 and settles back to 1.
    _biggerScale = {m + 0.2f, m + 0.2f, 0};
    _targetPosition = t->position();
    _audioSource = gameObject()->GetComponent<engine::AudioSource>();
    _collider2D = gameObject()->GetComponent<engine::Collider2D>();
    _initialSortOrder = minigames::GetSortingOrder(gameObject());
    _animator = gameObject()->GetComponent<engine::Animator>();
    _isUseAnimator = static_cast<bool>(_animator);
    _setAnimationTrigger = gameObject()->GetComponent<SetAnimationTrigger>();
    _spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    _isSprite = static_cast<bool>(_spriteRenderer);
}

void DragObjectSize::SetOrder(int order) { minigames::SetSortingOrder(gameObject(), order); }

void DragObjectSize::ActivateObject(engine::Vector3 position) {
    if (engine::Animator* animator = _animator.get()) {
        animator->Rebind();
        if (needDisableAnimator) animator->SetEnabled(false);
    }
    if (engine::SpriteRenderer* sprite = _spriteRenderer.get()) sprite->color = {1, 1, 1, 1};
    // Clears what the last round left, so an object placed then can be dragged again.
    _placed = false;
    _dragging = false;
    gameObject()->SetActive(true);
    engine::Transform* t = transform();
    t->SetLocalEulerAngles({0, 0, previewAngle});
    t->SetPosition(position);
    t->SetLocalScale({0, 0, 0});
    _startSpawnPosition = position;
    // The sort order follows the state: starting from 5, it is 15 while waiting, 25 in the hand
    // and 5 once placed.
    SetOrder(_initialSortOrder + 10);
    // Draggable only once it has popped up.
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    // Two steps of 0.3 s each, so the object can be grabbed after 0.6 s.
    _showTween = engine::tween::NewSequence()
                     .Append(engine::tween::Scale(t, _biggerScale, TimeTween).SetEase(engine::Ease::InSine))
                     .Append(engine::tween::Scale(t, _magnification, TimeTween))
                     .SetEase(engine::Ease::OutSine)
                     .OnComplete(this, [this] {
                         if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(true);
                     });
}

void DragObjectSize::OnBeginDrag(engine::PointerEventData&) {
    if (_placed) return;
    _dragging = true;
    DragController::dragTouches += 1;
    if (SizesController* controller = _sizesController.get()) controller->CheckFlowerObjectAnimating();
    Tolvessa::ColliderSwitcher::Switch(true);
    // An object can be caught on its way back; pausing stops the tween from pulling it away from
    // the finger and from running its callback, which would lower the order mid-drag.
    _returnTween.Pause();
    _showTween.Pause();
    SetOrder(_initialSortOrder + 20);
}

void DragObjectSize::OnDrag(engine::PointerEventData& data) {
    if (_dragging) DragController::FollowTouchOffset(transform(), data.pointerId);
}

void DragObjectSize::OnEndDrag(engine::PointerEventData& data) {
    // An end without an accepted begin, as for an object already placed, must not touch the count.
    if (!_dragging) return;
    _dragging = false;
    engine::Vector2 p = DragController::GetTouchWorldPosition(data.pointerId);
    engine::RaycastHit2D hit;
    // The drop is judged by the finger's position, not the object's, and only against the place
    // named by positionPaste.
    if (DragController::RaycastDetect(DragController::Name(positionPaste), {p.x, p.y, 0}, hit)) PasteObject();
    else ReturnObject();
}

namespace {
void DragEnded() {
    // PlayScene may have zeroed the count during a drag, hence the check. With two fingers down,
    // the first release goes from 2 to 1 and leaves the colliders on; the second switches them
    // off.
    if (DragController::dragTouches > 0) DragController::dragTouches -= 1;
    if (DragController::dragTouches == 0) Tolvessa::ColliderSwitcher::Switch(false);
}
} // namespace

void DragObjectSize::PasteObject() {
    _placed = true;
    SetOrder(_initialSortOrder);
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    TutorialDrag::Stop();
    DragEnded();
    engine::Transform* t = transform();
    engine::Tween move = pasteTweenType == DragController::PasteTweenType::Move
                             ? engine::tween::Move(t, _targetPosition, TimeTween)
                             : engine::tween::Jump(t, _targetPosition, 3.0f, 1, TimeTween);
    // The sound waits for the landing, 0.3 s after the drop.
    _pasteTween = move.OnComplete(this, [this] {
        if (engine::AudioSource* source = _audioSource.get()) source->Play();
    });
    if (SetAnimationTrigger* trigger = _setAnimationTrigger.get()) trigger->SetTrigger();
    // An object with an animator plays its clip here; without one, the scale has to be tweened
    // back from the magnified size.
    if (engine::Animator* animator = _animator.get()) {
        animator->SetEnabled(true);
        animator->Play("Play");
    } else {
        engine::tween::Scale(t, _startScale, TimeTween);
    }
    engine::tween::LocalRotate(t, _startAngle, TimeTween);
    if (SizesController* controller = _sizesController.get()) controller->PastedObjects();
}

void DragObjectSize::ReturnObject() {
    if (SizesSoundsController* sounds = SizesSoundsController::instance.get()) sounds->PlayWrongSound();
    DragEnded();
    engine::Transform* t = transform();
    // Shakes for 0.3 s, then flies back for 0.3 s. The order stays raised until arrival, so the
    // object passes above the waiting ones.
    _returnTween = engine::tween::NewSequence()
                       .Append(engine::tween::ShakePosition(t, TimeTween, 0.5f, 30, 0.0f, false, true))
                       .Append(engine::tween::Move(t, _startSpawnPosition, TimeTween).SetEase(engine::Ease::InBack))
                       .OnComplete(this, [this] { SetOrder(_initialSortOrder + 10); });
}

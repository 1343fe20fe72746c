/*
 * Carries one object from its pop-up to its place. SetObjectController must run first, since it
 * finds the collider, the picture and the scales that the other methods use. ActivateObject shows
 * the object, the drag handlers follow the touch, and on release a raycast for the object's side
 * chooses between PasteObject and ReturnAction. A paste asks the controller for the next object at
 * once, and Reset hides this one for a new round.
 */
#include "src/minigames/transport/DraggableObject.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "src/minigames/drag/PoolObject.h"
#include "src/minigames/drag/SortingOrder.h"
#include "src/minigames/transport/CategorySoundsController.h"
#include "src/minigames/transport/MoveTransport.h"
#include "src/minigames/transport/ObjectsController.h"

void DraggableObject::SetObjectController(ObjectsController* controller) {
    _controller = controller;
    // An Animator on the place replaces the one set in positionAnimator; without one the set value
    // stays.
    if (engine::Transform* place = fixedPosition.get())
        if (auto* animator = place->gameObject()->GetComponent<engine::Animator>()) positionAnimator = animator;
    _collider2D = gameObject()->GetComponent<engine::Collider2D>();
    _initialSortingOrder = minigames::GetSortingOrder(gameObject());
    // The picture is the first grandchild if there is one, else the first child, else null. Later
    // uses of _child check for null.
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    engine::Transform* picture = first && first->childCount() > 0 ? first->GetChild(0) : first;
    _child = picture;
    _childOffsetPosition = picture ? picture->localPosition() : engine::Vector3{};
    _isTransport = gameObject()->CompareTag("Transport");
    if (_isTransport) _moveTransport = gameObject()->GetComponent<MoveTransport>();
    // With the default 1.5 the object starts at 0.75, overshoots to 1.7, rests at 1.5 and grows to
    // 2.25 while dragged.
    const float s = scaleInSelector;
    _initialScale = {0.5f * s, 0.5f * s, 0};
    _onChoosingScale = {s, s, 0};
    _showingScale = {s + 0.2f, s + 0.2f, 0};
    _draggingScale = {1.5f * s, 1.5f * s, 0};
}

void DraggableObject::ActivateObject() {
    engine::Transform* t = transform();
    t->SetLocalScale(_initialScale);
    t->SetPosition({0, 0, 0});
    // Lifts the object 50 above its current order while it is in play; PasteObject and Reset put
    // _initialSortingOrder back.
    minigames::SetSortingOrder(gameObject(), minigames::GetSortingOrder(gameObject()) + 50);
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(true);
    gameObject()->SetActive(true);
    // Grows past the resting scale and settles back, 0.3 seconds for each part.
    _showTween = engine::tween::NewSequence()
                     .Append(engine::tween::Scale(t, _showingScale, TimeTween).SetEase(engine::Ease::InSine))
                     .Append(engine::tween::Scale(t, _onChoosingScale, TimeTween))
                     .SetEase(engine::Ease::OutSine);
}

void DraggableObject::OnBeginDrag(engine::PointerEventData&) {
    // The collider doubles as the permission to drag. It goes off when a drag begins and comes
    // back only in ReturnAction or ActivateObject, so a pasted object cannot be picked up again.
    if (!_collider2D || !_collider2D->enabled()) return;
    _dragging = true;
    _collider2D->SetEnabled(false);
    // The return and pop-up tweens may still be running, and they would pull the position and
    // scale against the drag.
    _returnTween.Pause();
    _showTween.Pause();
    _dragTween = engine::tween::Scale(transform(), _draggingScale, TimeTween);
}

void DraggableObject::OnDrag(engine::PointerEventData& data) {
    if (_dragging) DragController::FollowTouchOffset(transform(), data.pointerId);
}

void DraggableObject::OnEndDrag(engine::PointerEventData& data) {
    // Skips the end of a drag that OnBeginDrag refused.
    if (!_dragging) return;
    _dragging = false;
    engine::Vector2 p = DragController::GetTouchWorldPosition(data.pointerId);
    engine::RaycastHit2D hit;
    if (DragController::RaycastDetect(DragController::Name(dragSide), {p.x, p.y, 0}, hit)) PasteObject(p);
    else ReturnAction();
}

void DraggableObject::PasteObject(engine::Vector2 touchWorld) {
    engine::Transform* place = fixedPosition.get();
    // Without a place the object lands where it is now.
    engine::Vector3 target = place ? place->position() : transform()->position();
    // A vehicle stays where the child let it go, on its road's line.
    if (_isTransport) target = {touchWorld.x, target.y, 0};
    engine::Transform* t = transform();
    engine::Tween move = pasteTweenType == DragController::PasteTweenType::Move
                             ? engine::tween::Move(t, target, TimeTween)
                             : engine::tween::Jump(t, target, 3.0f, 1, TimeTween);
    move.OnComplete(this, &DraggableObject::PasteCompleteAction);
    // Half way through the 0.3 second landing the object drops back to its own sorting order.
    engine::tween::DelayedCall(this, 0.15f, [this] { minigames::SetSortingOrder(gameObject(), _initialSortingOrder); });
    // Called while this object is still moving, so the next one pops up during the landing. After
    // the last object this call starts the ending instead.
    if (ObjectsController* controller = _controller.get()) controller->GiveNewObject(true);
    Animate(true);
}

// With an animator on the place, the object shrinks to nothing and the animator shows the result.
// Without one the object itself stays in the picture, at scale 1 and with its picture lowered to
// local y 0. Switching off only sends the animator to "Default"; Reset restores the rest.
void DraggableObject::Animate(bool on) {
    engine::Animator* animator = positionAnimator.get();
    if (!animator) {
        if (on) {
            if (engine::Transform* picture = _child.get()) engine::tween::LocalMoveY(picture, 0.0f, TimeTween);
            engine::tween::Scale(transform(), engine::Vector3{1, 1, 1}, TimeTween);
        }
        return;
    }
    if (on) {
        engine::tween::Scale(transform(), engine::Vector3{0, 0, 0}, TimeTween);
        animator->Play("Play");
    } else {
        animator->Play("Default");
    }
}

void DraggableObject::PasteCompleteAction() {
    if (_isTransport)
        if (MoveTransport* vehicle = _moveTransport.get()) vehicle->TweenMoveTransport();
    // The effect appears below the object by the picture's starting height: at y 2 with an offset
    // of 0.5 it spawns at 1.5.
    engine::Vector3 p = transform()->position();
    PoolObject::Spawn("paste", {p.x, p.y - _childOffsetPosition.y, 0});
}

void DraggableObject::ReturnAction() {
    CategorySoundsController::Play(&CategorySoundsController::wrongSound);
    _dragTween.Pause();
    // Enabled before the way back begins, so the child can catch the object again in mid-return;
    // OnBeginDrag then pauses _returnTween.
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(true);
    engine::Transform* t = transform();
    // Shakes for 0.3 seconds, then slides to the local origin for another 0.3. The scale tween
    // starts together with the shake.
    _returnTween = engine::tween::NewSequence()
                       .Append(engine::tween::ShakePosition(t, TimeTween, 0.5f, 30, 0.0f, false, true))
                       .Append(engine::tween::LocalMove(t, {0, 0, 0}, TimeTween).SetEase(engine::Ease::InBack))
                       .OnStart(this, [this] { engine::tween::Scale(transform(), _showingScale, TimeTween); });
}

void DraggableObject::Reset() {
    if (_isTransport)
        if (MoveTransport* vehicle = _moveTransport.get()) vehicle->DisableWave();
    // Undoes the drop to local y 0 that Animate makes for an object without an animator.
    if (engine::Transform* picture = _child.get()) picture->SetLocalPosition(_childOffsetPosition);
    minigames::SetSortingOrder(gameObject(), _initialSortingOrder);
    _dragging = false;
    gameObject()->SetActive(false);
    Animate(false);
}

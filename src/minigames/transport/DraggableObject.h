/*
 * Declares the object the child drags, with its authored settings, its drag handlers and the state
 * they share. ObjectsController sets it up, shows it and resets it, and the object reports back to
 * that controller when it is pasted.
 */
#pragma once
// One object of the objects game: pops up in the middle, is dragged to its side, and lands on
// its place (a vehicle drives off from where it was let go).

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"
#include "src/minigames/drag/DragController.h"

class ObjectsController;
class MoveTransport;

class DraggableObject : public engine::Behaviour {
public:
    // Length in seconds of each scale, move and shake step.
    static constexpr float TimeTween = 0.3f;

    // Where the object lands; a vehicle takes only the height from it.
    engine::Ref<engine::Transform> fixedPosition;
    // Resting scale in the middle of the screen, from which SetObjectController derives the four
    // scales below.
    float scaleInSelector = 1.5f;
    DragController::DragSide dragSide = DragController::DragSide::Right;
    DragController::PasteTweenType pasteTweenType = DragController::PasteTweenType::Move;
    engine::Ref<engine::Animator> positionAnimator;

    void SetObjectController(ObjectsController* controller);
    void ActivateObject();
    void PasteObject(engine::Vector2 touchWorld);
    void ReturnAction();
    void Animate(bool on);
    void PasteCompleteAction();
    void Reset();

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    // False until SetObjectController has read the tag.
    bool isTransport() const { return _isTransport; }
    engine::Vector3 showingScale() const { return _showingScale; }

private:
    engine::Ref<ObjectsController> _controller;
    engine::Ref<engine::Collider2D> _collider2D;
    int _initialSortingOrder = 0;
    engine::Ref<engine::Transform> _child;
    // The picture's local position at setup, used to restore it and to lower the paste effect.
    engine::Vector3 _childOffsetPosition;
    bool _isTransport = false;
    engine::Ref<MoveTransport> _moveTransport;
    engine::Vector3 _initialScale, _onChoosingScale, _showingScale, _draggingScale;
    // True only between an accepted OnBeginDrag and its OnEndDrag or a Reset.
    bool _dragging = false;
    // Kept so that a new drag or a return can pause what is still running.
    engine::Tween _showTween, _returnTween, _dragTween;
};

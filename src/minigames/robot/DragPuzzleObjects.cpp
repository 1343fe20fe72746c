/*
 * Runs one piece from its spawn point to its place on the robot. SetObjectController records the
 * assembled pose, ActivateObject puts the piece out, and the end of a drag leads either to
 * PasteObject, which reports to PuzzleController, or to ReturnPuzzle. _placed and the collider
 * both block a new drag once the piece is in. ResetObject brings the piece back to a state from
 * which ActivateObject can start another round.
 */
#include "src/minigames/robot/DragPuzzleObjects.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "src/minigames/drag/DragController.h"
#include "src/minigames/drag/PositionProperty.h"
#include "src/minigames/drag/SortingOrder.h"
#include "src/minigames/robot/PuzzleController.h"
#include "src/minigames/robot/PuzzleSetParentDrag.h"
#include "src/minigames/robot/PuzzleSoundController.h"
#include "src/minigames/robot/PuzzleTurtorial.h"

void DragPuzzleObjects::SetObjectController(PuzzleController* controller) {
    _puzzleController = controller;
    _puzzleSetParent = gameObject()->GetComponent<PuzzleSetParentDrag>();
    _collider2D = gameObject()->GetComponent<engine::Collider2D>();
    // Runs before the pose is read, so the target position below is relative to the parent the
    // piece has after this step.
    if (PuzzleSetParentDrag* travel = _puzzleSetParent.get()) {
        travel->SetInitialPosition();
        travel->SetToPrepareDrag();
    }
    engine::Transform* t = transform();
    _initialScale = t->localScale();
    _initialRotation = t->localEulerAngles();
    _targetTakeObjectPosition = t->localPosition();
    _initialSortingOrder = minigames::GetSortingOrder(gameObject());
    _targetRotation = {0, 0, previewAngleZ};
    _onChooseScale = {magnificationFactor, magnificationFactor, 0};
}

engine::Vector3 DragPuzzleObjects::targetWorldPosition() const {
    engine::Transform* parent = transform()->parent();
    // The target is local to the parent; without a parent, local and world position are the same.
    return parent ? parent->TransformPoint(_targetTakeObjectPosition) : _targetTakeObjectPosition;
}

void DragPuzzleObjects::AddOrder(int delta) {
    minigames::SetSortingOrder(gameObject(), minigames::GetSortingOrder(gameObject()) + delta);
}

void DragPuzzleObjects::ActivateObject(engine::Vector3 position) {
    _initialPosition = position;
    _placed = false;
    transform()->SetEulerAngles(_targetRotation);
    transform()->SetPosition(position);
    transform()->SetLocalScale(_onChooseScale);
    gameObject()->SetActive(true);
}

void DragPuzzleObjects::OnBeginDrag(engine::PointerEventData&) {
    if (_placed || !_collider2D || !_collider2D->enabled()) return;
    _dragging = true;
    // Added to the current order: a piece at 5 is drawn at 105 while dragged.
    AddOrder(OffsetOrder);
    engine::Transform* t = transform();
    _onBeginDragTween = engine::tween::Scale(t, engine::Vector3{1, 1, 1}, TimeTween).OnStart(this, [this] {
        engine::tween::Rotate(transform(), _initialRotation, TimeTween);
    });
    if (engine::SpriteRenderer* outline = targetPointSprite.get()) outline->gameObject()->SetActive(true);
    // Cleared first, so that OnEndDrag doesn't touch an earlier drag's decoy when no free one is
    // found.
    _choosedFalseSprite = nullptr;
    for (auto& decoy : falsePointSprites) {
        engine::SpriteRenderer* d = decoy.get();
        if (!d) continue;
        auto* place = d->gameObject()->GetComponent<PositionProperty>();
        // A decoy whose place already holds a piece is passed over; one without PositionProperty
        // counts as free. If the first is taken and the second is not, the second lights up and
        // the loop ends.
        if (place && place->isTaken) continue;
        d->gameObject()->SetActive(true);
        _choosedFalseSprite = d;
        break;
    }
    _returnTween.Pause();
}

void DragPuzzleObjects::OnDrag(engine::PointerEventData& data) {
    if (_dragging) DragController::FollowTouchOffset(transform(), data.pointerId);
}

void DragPuzzleObjects::OnEndDrag(engine::PointerEventData& data) {
    if (!_dragging) return;
    _dragging = false;
    engine::Vector2 p = DragController::GetTouchWorldPosition(data.pointerId);
    engine::RaycastHit2D hit;
    // The touch point decides, not the piece's centre, so the finger has to be over the target.
    if (DragController::RaycastDetect(tagObject, {p.x, p.y, 0}, hit)) PasteObject();
    else ReturnPuzzle();
    if (engine::SpriteRenderer* outline = targetPointSprite.get()) outline->gameObject()->SetActive(false);
    if (engine::SpriteRenderer* decoy = _choosedFalseSprite.get()) decoy->gameObject()->SetActive(false);
}

void DragPuzzleObjects::PasteObject() {
    // Set before the move starts, so the piece can't be picked up during the 0.3 s flight.
    _placed = true;
    PuzzleSoundController::Once(&PuzzleSoundController::puzzleSound);
    if (PuzzleTurtorial* finger = PuzzleTurtorial::instance.get()) finger->HideFinger();
    _onBeginDragTween.Pause();
    // Marks the place so that other pieces which list it as a decoy skip it.
    if (engine::SpriteRenderer* outline = targetPointSprite.get())
        if (auto* place = outline->gameObject()->GetComponent<PositionProperty>()) place->isTaken = true;
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    engine::Transform* t = transform();
    _pasteTween = engine::tween::LocalMove(t, _targetTakeObjectPosition, TimeTween)
                      .OnStart(this, [this] {
                          AddOrder(-OffsetOrder);
                          engine::tween::Rotate(transform(), _initialRotation, TimeTween);
                          engine::tween::Scale(transform(), _initialScale, TimeTween);
                      })
                      .OnComplete(this, [this] {
                          // Runs once the piece has landed, since the move is computed in the
                          // local space of the parent it has during the flight.
                          if (PuzzleSetParentDrag* travel = _puzzleSetParent.get()) travel->SetPasteToTargetParent();
                      });
    // Called at once, not after the flight, so the puzzle can count as complete while the last
    // piece is still moving.
    if (PuzzleController* controller = _puzzleController.get()) controller->CheckCompletePuzzle();
}

void DragPuzzleObjects::ReturnPuzzle() {
    PuzzleSoundController::Once(&PuzzleSoundController::wrongSound);
    _onBeginDragTween.Pause();
    // The shake and the move run one after the other, 0.6 s in all; scale and tilt go back to the
    // waiting pose together with the move.
    engine::Transform* t = transform();
    // The spawn point was taken in world space: return there.
    _returnTween = engine::tween::NewSequence()
                       .Append(engine::tween::ShakePosition(t, TimeTween, 0.5f, 30, 0.0f, false, true))
                       .Append(engine::tween::Move(t, _initialPosition, TimeTween)
                                   .SetEase(engine::Ease::InBack)
                                   .OnStart(this, [this] {
                                       engine::tween::Scale(transform(), _onChooseScale, TimeTween);
                                       engine::tween::Rotate(transform(), _targetRotation, TimeTween);
                                   }))
                       .OnComplete(this, [this] { AddOrder(-OffsetOrder); });
}

void DragPuzzleObjects::ResetObject() {
    _placed = false;
    _dragging = false;
    gameObject()->SetActive(false);
    transform()->SetLocalScale({1, 1, 1});
    transform()->SetLocalEulerAngles(_initialRotation);
    // PasteObject switches the collider off, so a placed piece needs it back for the next round.
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(true);
    if (PuzzleSetParentDrag* travel = _puzzleSetParent.get()) {
        travel->SetPasteToTargetParent();
        travel->SetToPrepareDrag();
    }
    // Sets the recorded order outright, which also drops an offset left by an interrupted drag.
    minigames::SetSortingOrder(gameObject(), _initialSortingOrder);
}

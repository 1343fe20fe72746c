/*
 * Carries one animal through its round: TakeProperties records the home pose and components,
 * ShowAnimalPreview shows it there and shrinks it, and ActivateObjectToDrag pops it up in a
 * circle. From then on pointer events drive it, and a release ends in either PasteObject or
 * Return. The collider doubles as the permission to grab: it is off during the preview, the pop-up
 * and a drag, and after placing. TakeProperties has to run first, since the other steps use what
 * it stores.
 */
#include "src/minigames/animals/DragAnimal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "src/minigames/animals/AnimalsSceneController.h"
#include "src/minigames/animals/ChangePosOnNarrowScreen.h"
#include "src/minigames/drag/ColliderSwitcher.h"
#include "src/minigames/drag/SortingOrder.h"
#include "src/minigames/transport/MoveTransport.h"

namespace Tolvessa {

// Reads the current local position, angle and scale as the home pose, so it must run while the
// animal still stands at home; after ActivateObjectToDrag it would record the circle instead.
void DragAnimal::TakeProperties(AnimalsSceneController* controller) {
    _animalsController = controller;
    engine::Transform* t = transform();
    _targetPosition = t->localPosition();
    engine::Camera* camera = DragController::currentCamera.get();
    if (isChangePosition && camera && camera->aspect() <= kNarrowAspect)
        if (auto* narrow = gameObject()->GetComponent<ChangePosOnNarrowScreen>())
            _targetPosition = {narrow->replacePosition.x, narrow->replacePosition.y, 0};
    _playSource = gameObject()->GetComponent<engine::AudioSource>();
    _startAngle = t->localEulerAngles();
    _startScale = t->localScale();
    const float f = onChooseScaleFactor;
    _onChooseScale = {f, f, 0};
    // The pop-up overshoots by 0.2 before settling: a factor of 1.0 grows to 1.2 and then drops
    // back to 1.0.
    _biggerScale = {f + 0.2f, f + 0.2f, 0};
    _collider2D = gameObject()->GetComponent<engine::Collider2D>();
    _initialSortOrder = minigames::GetSortingOrder(gameObject());
    _animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    // Stays null for animals that don't fly, and the later null checks then skip the flight.
    if (isFly) _moveOutAnimal = gameObject()->GetComponent<MoveTransport>();
}

void DragAnimal::ShowAnimalPreview() {
    engine::Transform* t = transform();
    _placed = false;
    t->SetLocalScale({1, 1, 1});
    // The random delay makes the animals vanish one after another; the slowest is gone after 1.5 +
    // 0.2 = 1.7 s.
    engine::tween::Scale(t, engine::Vector3{0, 0, 0}, 0.2f)
        .SetEase(engine::Ease::InOutSine)
        .SetDelay(engine::Random::Range(1.2f, 1.5f));
    t->SetLocalPosition(_targetPosition);
    // The preview only shows the homes: nothing can be dragged until the animal is drawn.
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    gameObject()->SetActive(true);
    minigames::SetSortingOrder(gameObject(), _initialSortOrder);
    if (engine::Animator* a = _animator.get()) a->Play("Play", 0, engine::Random::Range(0.0f, 1.0f));
    if (MoveTransport* flyer = _moveOutAnimal.get()) flyer->TweenMoveTransport();
}

void DragAnimal::ActivateObjectToDrag(engine::Vector3 position) {
    // The flight has to stop before the animal is placed in its circle, or both would move it.
    if (MoveTransport* flyer = _moveOutAnimal.get()) flyer->StopTween();
    _placed = false;
    _dragging = false;
    gameObject()->SetActive(true);
    engine::Transform* t = transform();
    // Clears what still runs on the transform, such as a preview shrink waiting out its delay,
    // which would otherwise pull the new scale back to zero.
    engine::tween::KillTweensOf(t);
    t->SetPosition(position);
    t->SetLocalScale({0, 0, 0});
    _startPosition = position;
    if (engine::Animator* a = _animator.get()) a->Play("Default");
    // Lifts the animal to order 50 while it is in play; PasteObject restores its own order once it
    // is home.
    minigames::SetSortingOrder(gameObject(), 50);
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    _showTween = engine::tween::NewSequence()
                     .Append(engine::tween::Scale(t, _biggerScale, 0.2f).SetEase(engine::Ease::OutSine))
                     .Append(engine::tween::Scale(t, _onChooseScale, 0.2f).SetEase(engine::Ease::InSine))
                     .OnComplete(this, [this] {
                         // Only a finished pop-up makes the animal grabbable, because OnBeginDrag
                         // refuses a disabled collider.
                         if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(true);
                     });
}

void DragAnimal::StartDrag() {
    _dragging = true;
    // The animal may be caught while still shaking or flying back, so whatever moves or scales it
    // must halt before the finger takes over.
    _returnTween.Pause();
    _showTween.Pause();
    _toInitialScale.Pause();
    _upScale = engine::tween::Scale(transform(), 1.2f, 0.2f);
    // Also keeps a second finger from starting another drag on the same animal.
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    ColliderSwitcher::Switch(true);
}

void DragAnimal::OnBeginDrag(engine::PointerEventData&) {
    if (_placed || !_collider2D || !_collider2D->enabled()) return;
    StartDrag();
}

void DragAnimal::OnDrag(engine::PointerEventData& data) {
    if (_dragging) DragController::FollowTouchOffset(transform(), data.pointerId);
}

void DragAnimal::OnEndDrag(engine::PointerEventData& data) {
    // A release whose begin was refused ends here, so it can neither place nor return the animal.
    if (!_dragging) return;
    _dragging = false;
    // The drop is judged by where the finger is, not by the animal's own position.
    engine::Vector2 p = DragController::GetTouchWorldPosition(data.pointerId);
    engine::RaycastHit2D hit;
    if (DragController::RaycastDetect(DragController::Name(side), {p.x, p.y, 0}, hit)) PasteObject();
    else Return();
}

void DragAnimal::PasteObject() {
    _placed = true;
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    engine::Transform* t = transform();
    // Halts the grab's growth so that it doesn't compete with the scaling to home size.
    _upScale.Pause();
    engine::tween::Scale(t, _startScale, TimeTween);
    engine::tween::LocalRotate(t, _startAngle, 0.2f);
    // Sorting order, flight, animation and sound wait for the arrival.
    engine::tween::LocalMove(t, _targetPosition, TimeTween).OnComplete(this, [this] {
        minigames::SetSortingOrder(gameObject(), _initialSortOrder);
        if (MoveTransport* flyer = _moveOutAnimal.get()) flyer->TweenMoveTransport();
        if (engine::Animator* a = _animator.get()) {
            a->Rebind();
            a->Play("Play");
        }
        if (engine::AudioSource* source = _playSource.get(); source && !animalsClips.empty()) {
            source->clip = animalsClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(animalsClips.size())))];
            source->Play();
        }
    });
    // Reported at once, without waiting for the 0.3 s move home to finish.
    if (AnimalsSceneController* controller = _animalsController.get()) controller->PastedObjects();
    ColliderSwitcher::Switch(false);
}

void DragAnimal::Return() {
    engine::Transform* t = transform();
    // Shakes on the spot, then moves back to the circle: 0.3 + 0.3 = 0.6 s in all.
    _returnTween = engine::tween::NewSequence()
                       .Append(engine::tween::ShakePosition(t, TimeTween, 0.5f, 30, 0.0f, false, true))
                       .Append(engine::tween::Move(t, _startPosition, TimeTween).SetEase(engine::Ease::InBack));
    _upScale.Pause();
    _toInitialScale = engine::tween::Scale(t, _onChooseScale, TimeTween);
    // Enabled before the return has finished, so the child can grab the animal again on its way;
    // StartDrag then pauses the sequence.
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(true);
    ColliderSwitcher::Switch(false);
}

} // namespace Tolvessa

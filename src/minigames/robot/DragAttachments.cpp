/*
 * Moves an attachment between its cell in the bar and its slot on the robot with 0.3 s tweens.
 * TakeProperties records the home state first; ActivateObject then puts the attachment into its
 * cell, and a tap or drag leads through BeginChoose to PasteObject or back through
 * ReturnToSelecter. The collider doubles as the flag for being choosable: it is off from the
 * choice until the cell has opened again. Tweens are stored so that a change of direction can
 * pause them before they disturb the new state.
 */
#include "src/minigames/robot/DragAttachments.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "src/minigames/drag/DragController.h"
#include "src/minigames/drag/SortingOrder.h"
#include "src/minigames/robot/AttachmentHelpers.h"
#include "src/minigames/robot/ContainerAttachments.h"
#include "src/minigames/robot/PuzzleSoundController.h"
#include "src/minigames/robot/PuzzleTurtorial.h"

// Must run while the attachment still sits in its cell: the parent, local position, rotation and
// sorting order read here are what later returns and resets go back to.
void DragAttachments::TakeProperties() {
    _isHaveAnimator = !animators.empty();
    if (isChangeObject) _changeShowObjects = gameObject()->GetComponent<ChangeShowObjects>();
    if (useSpecialAnimation) _enableSpecialAnimation = gameObject()->GetComponent<EnableSpecialAnimation>();
    _spriteRenderers.clear();
    for (auto* s : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) _spriteRenderers.emplace_back(s);
    // With scaleInChoose 0.1 the scale in the cell is 1 in x and y.
    _scaleInSelector = {scaleInChoose * 10, scaleInChoose * 10, 0};
    _initialChoosingPosition = transform()->localPosition();
    _initialRotation = transform()->localEulerAngles();
    _currentParent = transform()->parent();
    _collider2D = gameObject()->GetComponent<engine::Collider2D>();
    _initialSortOrder = minigames::GetSortingOrder(gameObject());
}

void DragAttachments::ChangeVisibilityOnMask(engine::SpriteMaskInteraction mode) {
    for (auto& s : _spriteRenderers)
        if (s) s->maskInteraction = mode;
}

// The return runs first because it clears _isPasted; PlayAnimation would otherwise set the special
// bool on an attachment still marked as pasted.
void DragAttachments::ActivateObject() {
    ReturnToSelecter(false);
    PlayAnimation(false);
    minigames::SetSortingOrder(gameObject(), 50);
}

void DragAttachments::ReturnToSelecter(bool isReturnTween) {
    _isPasted = false;
    engine::Transform* cellT = _currentParent.get();
    if (!cellT) return;
    transform()->SetParent(cellT, true);
    cellT->gameObject()->SetActive(true);
    // A hide tween still running would deactivate the cell when it ends, and the paste tween would
    // keep pulling the attachment toward the slot.
    _hideButton.Pause();
    _pasteTween.Pause();
    if (engine::Transform* back = background.get()) engine::tween::ScaleY(back, 1.0f, TimeTween);
    // The cell opens again; the attachment can be chosen once it is open.
    _showButton = engine::tween::ScaleY(cellT, 1.0f, TimeTween)
                      .OnStart(this, [this] {
                          if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
                      })
                      .OnComplete(this, [this] {
                          if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(true);
                      });
    // Flying back, the attachment keeps order 100 from BeginChoose and stays unclipped until it
    // lands, so the mask doesn't cut it off outside the bar; without the tween everything is set
    // at once.
    if (isReturnTween) {
        _returnTween = engine::tween::LocalMove(transform(), _initialChoosingPosition, TimeTween)
                           .SetEase(engine::Ease::InBack)
                           .OnStart(this, [this] { engine::tween::Scale(transform(), _scaleInSelector, TimeTween); })
                           .OnComplete(this, [this] {
                               ChangeVisibilityOnMask(engine::SpriteMaskInteraction::VisibleInsideMask);
                               minigames::SetSortingOrder(gameObject(), 50);
                           });
        return;
    }
    minigames::SetSortingOrder(gameObject(), 50);
    transform()->SetLocalPosition(_initialChoosingPosition);
    transform()->SetLocalEulerAngles(_initialRotation);
    transform()->SetLocalScale(_scaleInSelector);
    gameObject()->SetActive(true);
    ChangeVisibilityOnMask(engine::SpriteMaskInteraction::VisibleInsideMask);
}

void DragAttachments::BeginChoose(bool isClick) {
    _returnTween.Pause();
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    // Detached before the cell shrinks to zero and is deactivated, or the attachment would shrink
    // and vanish with it.
    transform()->SetParent(nullptr, true);
    // Its completion would switch the collider back on for an attachment already chosen.
    _showButton.Pause();
    minigames::SetSortingOrder(gameObject(), 100);
    if (engine::Transform* back = background.get()) engine::tween::ScaleY(back, 0.0f, TimeTween);
    ChangeVisibilityOnMask(engine::SpriteMaskInteraction::None);
    engine::Ref<engine::Transform> cellRef = _currentParent;
    if (engine::Transform* cellT = cellRef.get())
        _hideButton = engine::tween::ScaleY(cellT, 0.0f, TimeTween).OnComplete([cellRef] {
            if (engine::Transform* c = cellRef.get()) c->gameObject()->SetActive(false);
        });
    if (isClick) {
        _scaleUpTween = engine::tween::Scale(transform(), transform()->lossyScale() * magnificationFactor, TimeTween);
        PasteObject();
    }
}

void DragAttachments::OnPointerClick(engine::PointerEventData&) {
    // A disabled collider means the cell is still opening or the attachment is already chosen or
    // pasted.
    if (_dragging || !_collider2D || !_collider2D->enabled()) return;
    BeginChoose(true);
}

void DragAttachments::OnBeginDrag(engine::PointerEventData&) {
    if (!_collider2D || !_collider2D->enabled()) return;
    _dragging = true;
    BeginChoose(false);
}

void DragAttachments::OnDrag(engine::PointerEventData& data) {
    if (_dragging) DragController::FollowTouchOffset(transform(), data.pointerId);
}

void DragAttachments::OnEndDrag(engine::PointerEventData& data) {
    if (!_dragging) return;
    _dragging = false;
    _scaleUpTween.Pause();
    engine::Vector2 p = DragController::GetTouchWorldPosition(data.pointerId);
    engine::RaycastHit2D hit;
    if (DragController::RaycastDetect(_objectTargetName, {p.x, p.y, 0}, hit)) PasteObject();
    else ReturnToSelecter(true);
}

void DragAttachments::PasteObject() {
    if (ChangeShowObjects* swap = _changeShowObjects.get()) swap->ChangeObjects();
    _isPasted = true;
    if (ContainerAttachments* slot = containerAttachments.get()) {
        // SetObject sends the slot's former attachment back to the bar before this one becomes its
        // child; positionOnPaste is then local to the slot.
        slot->SetObject(this);
        minigames::SetSortingOrder(gameObject(), _initialSortOrder);
        transform()->SetParent(slot->transform(), true);
    }
    _pasteTween = engine::tween::LocalMove(transform(), positionOnPaste, TimeTween).OnStart(this, [this] {
        engine::tween::LocalRotate(transform(), engine::Vector3{0, 0, 0}, TimeTween);
        engine::tween::Scale(transform(), engine::Vector3{1, 1, 1}, TimeTween);
    });
    if (PuzzleTurtorial* finger = PuzzleTurtorial::instance.get()) {
        finger->HideFinger();
        finger->TutorialApplyButton();
    }
    PuzzleSoundController::Once(&PuzzleSoundController::upgradeSound);
}

// True fires the Play trigger for the show, false rebinds the animators for the bar. The special
// bool depends on being pasted, not on switcher.
void DragAttachments::PlayAnimation(bool switcher) {
    if (!_isHaveAnimator) return;
    if (useSpecialAnimation && _isPasted)
        if (EnableSpecialAnimation* special = _enableSpecialAnimation.get()) special->SetBoolAnimation(true);
    for (auto& ref : animators) {
        engine::Animator* a = ref.get();
        if (!a) continue;
        a->SetEnabled(true);
        if (switcher) a->SetTrigger("Play");
        else a->Rebind();
    }
}

void DragAttachments::ResetAttachment() {
    _isPasted = false;
    _dragging = false;
    ChangeVisibilityOnMask(engine::SpriteMaskInteraction::None);
    engine::Transform* cellT = _currentParent.get();
    // Back under the cell first, because the scale and rotation below are relative to it. The
    // local position is left alone here; ReturnToSelecter sets it when the attachment is next
    // activated.
    if (cellT) transform()->SetParent(cellT, true);
    transform()->SetLocalScale(_scaleInSelector);
    transform()->SetLocalEulerAngles(_initialRotation);
    gameObject()->SetActive(false);
    if (cellT) {
        cellT->gameObject()->SetActive(false);
        // BeginChoose may have shrunk the cell to a y scale of 0.
        cellT->SetLocalScale({1, 1, 1});
    }
    minigames::SetSortingOrder(gameObject(), _initialSortOrder);
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    if (ChangeShowObjects* swap = _changeShowObjects.get()) swap->ResetObjects();
}


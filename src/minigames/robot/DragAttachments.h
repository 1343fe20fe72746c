/*
 * Holds an attachment's settings, the home state recorded by TakeProperties and the tweens that
 * may be running. TakeProperties must come before the other methods, since cell() and the cached
 * components are empty until then. AttachmentsController drives setup, activation, show and reset,
 * while the pointer events run the choice itself.
 */
#pragma once
// An attachment in its cell of the bar: tapped or dragged onto the robot it flies to its slot;
// dropped elsewhere it flies back into its cell.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

class ContainerAttachments;
class ChangeShowObjects;
class EnableSpecialAnimation;

class DragAttachments : public engine::Behaviour {
public:
    static constexpr float TimeTween = 0.3f;
    static constexpr const char* _objectTargetName = "Puzzles";

    float magnificationFactor = 1.0f;
    // Multiplied by 10 for the scale in the cell, so 0.1 means full size.
    float scaleInChoose = 0.1f;
    std::vector<engine::Ref<engine::Animator>> animators;
    engine::Ref<ContainerAttachments> containerAttachments;
    // Local to the slot when containerAttachments is set, because the attachment is parented there
    // before it moves.
    engine::Vector3 positionOnPaste;
    engine::Ref<engine::Transform> background;
    bool isChangeObject = false;
    bool useSpecialAnimation = false;

    void TakeProperties();
    void ActivateObject();
    void ReturnToSelecter(bool isReturnTween);
    void PlayAnimation(bool switcher);
    void BeginChoose(bool isClick);
    void PasteObject();
    void ResetAttachment();
    void ChangeVisibilityOnMask(engine::SpriteMaskInteraction mode);

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    // Stays the same while the attachment is dragged or pasted, so the controller can move the
    // cell without its contents.
    engine::Transform* cell() const { return _currentParent.get(); }
    bool isPasted() const { return _isPasted; }

private:
    bool _isHaveAnimator = false;
    engine::Ref<ChangeShowObjects> _changeShowObjects;
    engine::Ref<EnableSpecialAnimation> _enableSpecialAnimation;
    std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderers;
    engine::Vector3 _scaleInSelector, _initialChoosingPosition, _initialRotation;
    engine::Ref<engine::Transform> _currentParent;
    engine::Ref<engine::Collider2D> _collider2D;
    int _initialSortOrder = 0;
    bool _isPasted = false;
    bool _dragging = false;
    // Kept so that a change of direction can pause the opposite movement.
    engine::Tween _returnTween, _pasteTween, _scaleUpTween, _showButton, _hideButton;
};

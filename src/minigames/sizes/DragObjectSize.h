/*
 * Declares the draggable object's settings, its drag callbacks and the state they share. The
 * controller first hands itself over through SetObjectController, then calls ActivateObject for
 * each showing; from there the pointer events drive the object, and _placed and _dragging decide
 * which of them count.
 */
#pragma once
// One object of the sizes game: pops up at a spawn place, is dragged to the place of its size,
// and shakes back when dropped anywhere else.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "src/minigames/drag/DragController.h"

class SizesController;
class SetAnimationTrigger;

class DragObjectSize : public engine::Behaviour {
public:
    static constexpr float TimeTween = 0.3f;

    DragController::PositionPaste positionPaste = DragController::PositionPaste::First;
    DragController::PasteTweenType pasteTweenType = DragController::PasteTweenType::Move;
    float magnificationFactor = 1.0f;
    float previewAngle = 0.0f;
    // Keeps the animator off from the pop-up until PasteObject enables it again.
    bool needDisableAnimator = false;

    void SetObjectController(SizesController* controller);
    void ActivateObject(engine::Vector3 position);
    void PasteObject();
    void ReturnObject();

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    engine::Vector3 targetPosition() const { return _targetPosition; }
    engine::Vector3 startSpawnPosition() const { return _startSpawnPosition; }
    bool placed() const { return _placed; }

private:
    void SetOrder(int order);

    // Angle and scale are local values, while _targetPosition is in world space.
    engine::Vector3 _startAngle;
    engine::Vector3 _startScale{1, 1, 1};
    engine::Vector3 _magnification{1, 1, 0};
    engine::Vector3 _biggerScale{1.2f, 1.2f, 0};
    engine::Vector3 _targetPosition;
    // World position of the latest spawn, where a failed drop returns to.
    engine::Vector3 _startSpawnPosition;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::Collider2D> _collider2D;
    // Base that the offsets of 10 (waiting) and 20 (dragged) are added to.
    int _initialSortOrder = 0;
    engine::Ref<engine::Animator> _animator;
    bool _isUseAnimator = false;
    engine::Ref<SetAnimationTrigger> _setAnimationTrigger;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    bool _isSprite = false;
    // Set on placing and cleared by ActivateObject; while set, new drags are refused.
    bool _placed = false;
    bool _dragging = false;
    engine::Tween _showTween;
    engine::Tween _returnTween;
    engine::Tween _pasteTween;
    engine::Ref<SizesController> _sizesController;
};

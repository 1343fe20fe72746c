/*
 * Holds the per-animal settings and the state that outlives a single call. Home is kept in local
 * coordinates and the circle in world coordinates, so the two positions can't be compared or
 * swapped directly. The two flags decide which pointer events count, and the stored tweens let one
 * step pause what an earlier one started.
 */
#pragma once
// One animal of the animals game: shown at home, then drawn into a circle and dragged back to
// the home area of its side.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"
#include "src/minigames/drag/DragController.h"

class MoveTransport;

namespace Tolvessa {

class AnimalsSceneController;

class DragAnimal : public engine::Behaviour {
public:
    static constexpr float TimeTween = 0.3f;
    // Width divided by height, inclusive: a 4:3 screen (about 1.33) counts as narrow, 16:9 (about
    // 1.78) does not.
    static constexpr float kNarrowAspect = 1.4f;

    DragController::SideAnimal side = DragController::SideAnimal::Up;
    std::vector<engine::Ref<engine::AudioClip>> animalsClips;
    float onChooseScaleFactor = 1.0f;
    bool isFly = false;
    // Has an effect only if the object also carries a ChangePosOnNarrowScreen.
    bool isChangePosition = false;

    void TakeProperties(AnimalsSceneController* controller);
    void ShowAnimalPreview();
    void ActivateObjectToDrag(engine::Vector3 position);
    void StartDrag();
    void PasteObject();
    void Return();

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    engine::Vector3 targetPosition() const { return _targetPosition; }
    engine::Vector3 startPosition() const { return _startPosition; }
    bool placed() const { return _placed; }

private:
    // Local position of the home, possibly replaced on narrow screens.
    engine::Vector3 _targetPosition;
    engine::Ref<engine::AudioSource> _playSource;
    engine::Vector3 _startAngle;
    engine::Vector3 _startScale{1, 1, 1};
    engine::Vector3 _onChooseScale{1, 1, 0};
    engine::Vector3 _biggerScale{1.2f, 1.2f, 0};
    engine::Ref<engine::Collider2D> _collider2D;
    int _initialSortOrder = 0;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<MoveTransport> _moveOutAnimal;
    engine::Ref<AnimalsSceneController> _animalsController;
    // World position of the circle, where a missed drop returns.
    engine::Vector3 _startPosition;
    // True from an accepted grab until release.
    bool _dragging = false;
    // Blocks further grabs until the next preview or pop-up clears it.
    bool _placed = false;
    engine::Tween _showTween, _returnTween, _upScale, _toInitialScale;
};

} // namespace Tolvessa

/*
 * Holds a piece's settings and two poses: the assembled one, recorded by SetObjectController, and
 * the waiting one, used at the spawn point and after a failed drop. SetObjectController must run
 * before ActivateObject, which reads the waiting tilt and scale. PuzzleController calls both and
 * ResetObject; the drag handlers do the rest.
 */
#pragma once
// One piece of the robot: waits tilted at a spawn point, is dragged onto its place (its outline
// and one free decoy light up meanwhile) and stays there; anywhere else it shakes back.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

class PuzzleController;
class PuzzleSetParentDrag;

class DragPuzzleObjects : public engine::Behaviour {
public:
    static constexpr int OffsetOrder = 100;
    static constexpr float TimeTween = 0.3f;

    std::string tagObject;
    // Scale in x and y while waiting; a drag tweens the piece to 1.
    float magnificationFactor = 0.8f;
    engine::Ref<engine::SpriteRenderer> targetPointSprite;
    // Candidates in order of preference: the first one not taken is shown during a drag.
    std::vector<engine::Ref<engine::SpriteRenderer>> falsePointSprites;
    float previewAngleZ = 0;

    void SetObjectController(PuzzleController* controller);
    void ActivateObject(engine::Vector3 position);
    void ResetObject();

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    engine::Vector3 targetWorldPosition() const;
    engine::Vector3 initialPosition() const { return _initialPosition; }
    bool placed() const { return _placed; }

private:
    void PasteObject();
    void ReturnPuzzle();
    void AddOrder(int delta);

    // _targetTakeObjectPosition is local to the parent, unlike _initialPosition, which is a world
    // position.
    engine::Vector3 _targetTakeObjectPosition, _initialRotation, _initialScale{1, 1, 1}, _targetRotation, _onChooseScale;
    int _initialSortingOrder = 0;
    engine::Ref<PuzzleController> _puzzleController;
    engine::Ref<PuzzleSetParentDrag> _puzzleSetParent;
    engine::Ref<engine::Collider2D> _collider2D;
    engine::Vector3 _initialPosition;
    engine::Ref<engine::SpriteRenderer> _choosedFalseSprite;
    engine::Tween _returnTween, _pasteTween, _onBeginDragTween;
    bool _dragging = false;
    bool _placed = false;
};

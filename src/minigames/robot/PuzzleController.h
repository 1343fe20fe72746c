#pragma once
// The robot puzzle: pieces scattered over the screen are dragged onto their places; the finished
// robot is decorated from the bar of attachments and comes to life in its show.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "src/minigames/drag/PositionProperty.h"
#include "src/minigames/hub/SceneController.h"
#include "src/minigames/robot/AttachmentsController.h"
#include "src/minigames/robot/ChangeAimationByTap.h"
#include "src/minigames/robot/DragPuzzleObjects.h"

class PuzzleController : public SceneController {
public:
    engine::Ref<engine::Transform> spawnPoints;
    engine::Ref<engine::Transform> targetPoints;
    engine::Ref<engine::Animator> targetAnimator;
    engine::Ref<engine::Transform> stackObjects;
    engine::Ref<AttachmentsController> attachmentsController;
    engine::Ref<engine::AudioClip> playClip;
    bool isChangeAnimationByTap = false;
    engine::Ref<ChangeAimationByTap> _changeAimationByTap;

    std::vector<engine::Ref<DragPuzzleObjects>> listObjects;
    std::vector<engine::Vector3> listSpawnPositions;
    int pastedPuzzleObjects = 0;

    void OnEnable() override;
    void OnDisable() override;

    void TakeComponentProperties() override;
    void PlayScene() override;
    void ResetScene() override;

    void CheckCompletePuzzle();
    void ChangeToShow();

private:
    std::vector<engine::Ref<PositionProperty>> _positionsList;
};

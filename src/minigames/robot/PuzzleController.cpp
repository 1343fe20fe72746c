/*
 * Runs a round of the puzzle from scattering through the show to reset. TakeComponentProperties
 * gathers the pieces and places, and PlayScene puts the pieces on random spawn points. A piece
 * that lands calls CheckCompletePuzzle, and the last one opens the attachment menu. The ShowCase
 * event then starts the show through ChangeToShow, and ResetScene clears what the round left
 * behind. The other controllers are optional: an empty reference just skips that step.
 */
#include "src/minigames/robot/PuzzleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "src/minigames/robot/BackgroundSwitcher.h"
#include "src/minigames/robot/PuzzleSoundController.h"
#include "src/minigames/robot/PuzzleTurtorial.h"
#include "src/minigames/robot/ShowScene.h"

void PuzzleController::OnEnable() { ShowScene::ShowCase.Add(this, &PuzzleController::ChangeToShow); }

void PuzzleController::OnDisable() { ShowScene::ShowCase.Remove(this, &PuzzleController::ChangeToShow); }

void PuzzleController::TakeComponentProperties() {
    listObjects.clear();
    if (engine::Transform* stack = stackObjects.get())
        for (DragPuzzleObjects* piece : stack->gameObject()->GetComponentsInChildren<DragPuzzleObjects>(true))
            listObjects.emplace_back(piece);
    _positionsList.clear();
    if (engine::Transform* targets = targetPoints.get())
        for (engine::Transform* child : targets->children())
            if (auto* place = child->gameObject()->GetComponent<PositionProperty>()) _positionsList.emplace_back(place);
    // Each piece records its assembled pose here, so this must run before PlayScene moves them.
    for (auto& piece : listObjects) piece->SetObjectController(this);
}

void PuzzleController::PlayScene() {
    if (engine::Animator* robot = targetAnimator.get()) robot->SetEnabled(false);
    if (ShowScene* show = ShowScene::instance.get()) show->ResetShowScene();
    // Every round scatters from the full set of spawn points, so no two pieces share one.
    listSpawnPositions.clear();
    if (engine::Transform* spawns = spawnPoints.get())
        for (engine::Transform* child : spawns->children()) listSpawnPositions.push_back(child->position());
    for (auto& piece : listObjects) {
        // Needs at least as many spawn points as pieces: a piece without a point isn't activated,
        // yet completion counts the whole list.
        if (listSpawnPositions.empty()) break;
        // With 5 points the first pick is 0 to 4; erasing the used point makes the next one 0 to
        // 3.
        const int pick = engine::Random::Range(0, static_cast<int>(listSpawnPositions.size()));
        piece->ActivateObject(listSpawnPositions[static_cast<size_t>(pick)]);
        listSpawnPositions.erase(listSpawnPositions.begin() + pick);
    }
    if (PuzzleTurtorial* finger = PuzzleTurtorial::instance.get()) {
        finger->HideFinger();
        finger->TutorialLegRobot();
    }
    if (PuzzleSoundController* sounds = PuzzleSoundController::instance.get()) {
        sounds->PlayCollectMusic();
        sounds->StopMusic();
    }
}

void PuzzleController::CheckCompletePuzzle() {
    pastedPuzzleObjects += 1;
    // Equality lets the menu open once: with 6 pieces only the sixth call passes. A piece can't
    // count twice, since _placed blocks it until it is reset or activated again.
    if (pastedPuzzleObjects != static_cast<int>(listObjects.size())) return;
    if (ShowScene* show = ShowScene::instance.get()) show->ShowAttachmentMenu();
    if (AttachmentsController* attachments = attachmentsController.get()) attachments->ActivateObjectToViewport();
}

void PuzzleController::ChangeToShow() {
    if (engine::Animator* robot = targetAnimator.get()) {
        // Rebound before it is enabled, so the show starts from the animator's initial state.
        robot->Rebind();
        robot->SetEnabled(true);
    }
    if (AttachmentsController* attachments = attachmentsController.get()) attachments->PlayAnimations();
    if (PuzzleSoundController* sounds = PuzzleSoundController::instance.get()) sounds->PlayMusic(playClip.get());
    if (isChangeAnimationByTap)
        if (ChangeAimationByTap* tap = _changeAimationByTap.get()) tap->EnableTap(targetAnimator.get());
}

void PuzzleController::ResetScene() {
    if (engine::Animator* robot = targetAnimator.get()) {
        robot->Play(0, -1, 0.0f);
        robot->Rebind();
    }
    // The count, the pieces' _placed and the places' isTaken belong together; leaving one set
    // would upset the next round's completion or decoys.
    pastedPuzzleObjects = 0;
    for (auto& piece : listObjects) piece->ResetObject();
    for (auto& place : _positionsList) place->isTaken = false;
    if (AttachmentsController* attachments = attachmentsController.get()) attachments->ResetAttachments();
    if (BackgroundSwitcher* backgrounds = BackgroundSwitcher::instance.get()) backgrounds->SwitchToPuzzle();
    if (isChangeAnimationByTap)
        if (ChangeAimationByTap* tap = _changeAimationByTap.get()) tap->DisableTap();
}

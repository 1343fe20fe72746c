/*
 * Plays the sizes game in stages. PlayScene resets the counters and spawns the first stage; each
 * placed object calls PastedObjects, which loads the next stage once enough are in place, or
 * starts the finale after the last. FillList copies a stage's objects into _listObjects and
 * GenerateObject draws from that copy, so the stages themselves stay intact for another round.
 */
#include "src/minigames/sizes/SizesController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/appstate/UserPreferences.h"
#include "src/minigames/drag/DragController.h"
#include "src/minigames/drag/TutorialDrag.h"
#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/hub/FinalParticlesController.h"
#include "src/minigames/sizes/SizesSoundsController.h"
#include "src/minigames/transport/MoveCloud.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

void StackSize::SetController(SizesController* controller) {
    for (auto& object : _objectSize)
        if (DragObjectSize* o = object.get()) o->SetObjectController(controller);
}

void StackSize::Disable() {
    for (auto& object : _objectSize)
        if (DragObjectSize* o = object.get()) o->gameObject()->SetActive(false);
}

// Has to run before PlayScene: it gives the objects their controller and makes them record where
// they belong.
void SizesController::TakeComponentProperties() {
    _finalScene = gameObject()->GetComponent<engine::Animator>();
    ReceveController();
}

void SizesController::ReceveController() {
    for (StackSize& stage : _stackSize) stage.SetController(this);
}

void SizesController::PlayScene() {
    if (SizesSoundsController* sounds = SizesSoundsController::instance.get()) {
        sounds->PlayMusic(sceneMusic.get());
        sounds->StopFinalSound();
    }
    // The aspect is read once, at the first play that finds a camera, and reused by later plays.
    if (!_cameraTaken) {
        if (engine::Camera* camera = engine::Camera::main()) {
            _cameraAspect = camera->aspect();
            _cameraTaken = true;
        }
    }
    if (_cameraTaken && _cameraAspect < kNarrowAspect) ChangePositionSpawnPoints();
    MoveCloud::Use(useClouds);
    _currentStack = 0;
    // A drag cut off by a game switch must not keep the places' colliders on.
    DragController::dragTouches = 0;
    // Objects left from an earlier round are switched off, and the count zeroed, before the first
    // stage appears.
    DisableDragableObjects();
    FillList();
    GenerateObject();
}

void SizesController::ChangePositionSpawnPoints() {
    for (size_t i = 0; i < spawnPosition.size() && i < spawnPositionXOnNarrowScreen.size(); ++i)
        if (engine::Transform* t = spawnPosition[i].get()) t->SetLocalPosition({spawnPositionXOnNarrowScreen[i], 0, 0});
}

void SizesController::DisableDragableObjects() {
    for (StackSize& stage : _stackSize) stage.Disable();
    _pastedObjects = 0;
}

void SizesController::FillList() {
    if (_currentStack >= static_cast<int>(_stackSize.size())) return;
    // _currentStack counts the stages loaded, so it is also the index of the next one. Entered
    // with 1, stage 0 becomes the previous one, stage 1 the current one, and the count goes to 2.
    if (_currentStack > 0) _previousObjects = _stackSize[static_cast<size_t>(_currentStack - 1)]._objectSize;
    _listObjects = _stackSize[static_cast<size_t>(_currentStack)]._objectSize;
    _currentStack += 1;
}

void SizesController::GenerateObject() {
    auto spawnAt = [this](size_t place) -> engine::Vector3 {
        if (place < spawnPosition.size())
            if (engine::Transform* t = spawnPosition[place].get()) return t->position();
        return {};
    };
    ChangeGames* hub = ChangeGames::instance.get();
    // In the tutorial the layout is fixed: the first object goes to place 2, the second to 0 and
    // the third, which the tutorial drag is played for, to 1.
    if (hub && hub->TutorialDue() && _listObjects.size() >= 3) {
        DragObjectSize* third = _listObjects[2].get();
        if (third) TutorialDrag::Play(third->transform());
        const size_t placeOf[3] = {2, 0, 1};  // first, second, third object
        for (size_t i = 0; i < 3; ++i)
            if (DragObjectSize* o = _listObjects[i].get()) o->ActivateObject(spawnAt(placeOf[i]));
        _listObjects.clear();
        return;
    }
    TutorialDrag::Stop();
    // Erasing the pick keeps an entry from being drawn twice; with fewer than three objects the
    // last places stay free.
    for (size_t place = 0; place < 3 && !_listObjects.empty(); ++place) {
        const int pick = engine::Random::Range(0, static_cast<int>(_listObjects.size()));
        if (DragObjectSize* o = _listObjects[static_cast<size_t>(pick)].get()) o->ActivateObject(spawnAt(place));
        _listObjects.erase(_listObjects.begin() + pick);
    }
}

void SizesController::PastedObjects() {
    ChangeGames* hub = ChangeGames::instance.get();
    // The first object placed ends the tutorial, and the pass is saved at once.
    if (hub && !hub->isPassTutorial) {
        hub->isPassTutorial = true;
        UserPreferences::Instance()->SetTutorialPass(GlobalSceneManager::currentSceneName(), true);
    }
    _pastedObjects += 1;
    if (_pastedObjects < kObjectsPerStage) return;
    // FillList has already counted the stage being played, so reaching the size means the last one
    // is done. With 3 stages, the third is played with _currentStack at 3.
    if (_currentStack >= static_cast<int>(_stackSize.size())) {
        engine::tween::DelayedCall(this, delayBeforeShowRaccon, [] {
            if (FinalParticlesController* finale = FinalParticlesController::instance.get()) finale->EnableRaccon();
        });
        if (finalSound)
            if (SizesSoundsController* sounds = SizesSoundsController::instance.get()) sounds->PlayFinalSound(finalSound.get());
        if (engine::Animator* animator = _finalScene.get()) animator->SetEnabled(true);
        return;
    }
    FillList();
    GenerateObject();
    // Back at zero, the count lets CheckFlowerObjectAnimating act on the first drag of the new
    // stage.
    _pastedObjects = 0;
}

void SizesController::CheckFlowerObjectAnimating() {
    // Acts only before a stage's first placement, and from the third stage on: with _currentStack
    // at 3, the objects of the second stage shrink away.
    if (!useHide || _pastedObjects != 0 || _currentStack < 3) return;
    for (auto& ref : _previousObjects) {
        DragObjectSize* o = ref.get();
        if (!o) continue;
        engine::tween::Scale(o->transform(), engine::Vector3{0, 0, 0}, 0.3f);
        engine::Ref<DragObjectSize> keep = ref;
        // Switched off only when the 0.3 s shrink is over, or it would not be seen.
        engine::tween::DelayedCall(o, 0.3f, [keep] {
            if (DragObjectSize* p = keep.get()) p->gameObject()->SetActive(false);
        });
    }
}

void SizesController::ResetScene() {
    if (engine::Animator* animator = _finalScene.get()) {
        // Rewound before it is disabled, so the final animation is ready for PastedObjects to
        // enable it again.
        animator->Rebind();
        animator->SetEnabled(false);
    }
}

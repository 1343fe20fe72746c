/*
 * Runs a round of the objects game. TakeComponentProperties gathers the objects and endings,
 * PlayScene shows the first object, and each paste calls GiveNewObject, which draws the next one
 * or, when none is left, starts the ending and the finale. _arrayObjects keeps the full set while
 * _listObjects shrinks, and ResetScene fills it again.
 */
#include "src/minigames/transport/ObjectsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "src/appstate/UserPreferences.h"
#include "src/minigames/drag/TutorialDrag.h"
#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/hub/FinalParticlesController.h"
#include "src/minigames/transport/AnimateCircle.h"
#include "src/minigames/transport/CategorySoundsController.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

void ObjectsController::TakeComponentProperties() {
    _endTweens.clear();
    // The leading :: is needed because the method EndingTween hides the class of that name here.
    for (::EndingTween* e : gameObject()->GetComponentsInChildren<::EndingTween>(true)) _endTweens.emplace_back(e);
    _arrayObjects.clear();
    if (engine::Transform* holder = draggableObjects.get())
        for (DraggableObject* o : holder->gameObject()->GetComponentsInChildren<DraggableObject>(true))
            _arrayObjects.emplace_back(o);
    _listObjects = _arrayObjects;
    for (auto& e : _endTweens) e->GetAnimator();
    for (auto& o : _arrayObjects) o->SetObjectController(this);
    if (AnimateEnabledObjects* vehicles = animateEnabledObjects.get()) {
        // Having vehicles in the picture marks the transport game, which skips the ending
        // animations.
        _isTransport = true;
        vehicles->TakeInitialPositions();
    }
}

void ObjectsController::PlayScene() {
    if (AnimateCircle* circle = AnimateCircle::instance.get()) circle->StartAnimate();
    GenerateObject();
    if (_isTransport)
        if (AnimateEnabledObjects* vehicles = animateEnabledObjects.get()) vehicles->MoveObjects();
    if (MoveCloud* clouds = moveCloud.get()) clouds->FirstMove();
}

void ObjectsController::GenerateObject() {
    if (_listObjects.empty()) return;
    ChangeGames* hub = ChangeGames::instance.get();
    size_t pick = 0;
    if (hub && hub->TutorialDue()) {
        // The tutorial uses the first object, and pick stays 0 so that the object shown is the one
        // it points at.
        TutorialDrag::Play(_listObjects.front()->transform());
    } else {
        TutorialDrag::Stop();
        const int count = static_cast<int>(_listObjects.size());
        // Keeps the last object out of the draw until it is alone: with 3 left the pick is 0 or 1,
        // and with 1 left the range is 0 and the pick falls back to 0.
        const int range = isFixedFinalObject ? count - 1 : count;
        pick = range > 0 ? static_cast<size_t>(engine::Random::Range(0, range)) : 0;
    }
    _shown = _listObjects[pick];
    // Taken out as it is shown, so no object comes twice in a round.
    _listObjects.erase(_listObjects.begin() + static_cast<std::ptrdiff_t>(pick));
    if (DraggableObject* o = _shown.get()) o->ActivateObject();
}

void ObjectsController::GiveNewObject(bool playSound) {
    ChangeGames* hub = ChangeGames::instance.get();
    // The first correct paste passes the tutorial. This is stored before GenerateObject asks the
    // hub whether a tutorial is due.
    if (hub && !hub->isPassTutorial) {
        hub->isPassTutorial = true;
        UserPreferences::Instance()->SetTutorialPass(GlobalSceneManager::currentSceneName(), true);
        TutorialDrag::Stop();
    }
    if (!_listObjects.empty()) {
        GenerateObject();
        if (playSound) CategorySoundsController::Play(&CategorySoundsController::rightSound);
        return;
    }
    _shown = nullptr;
    if (AnimateCircle* circle = AnimateCircle::instance.get()) circle->StopAnimate();
    CategorySoundsController::Play(&CategorySoundsController::lastSound);
    // Both delays count from the drop. The ending waits 0.5 seconds, longer than the 0.3 second
    // landing of the last object.
    engine::tween::DelayedCall(this, kEndingDelay, [this] { EndingTween(); });
    engine::tween::DelayedCall(this, kFinaleDelay, [] {
        if (FinalParticlesController* finale = FinalParticlesController::instance.get()) finale->EnableRaccon();
    });
}

void ObjectsController::EndingTween() {
    if (_isTransport) return;
    float delay = 0;
    for (auto& e : _endTweens) {
        if (::EndingTween* ending = e.get()) ending->FinalAnimation(true, delay);
        // Starts the endings as a wave, at 0, 0.1, 0.2 seconds and so on.
        delay += 0.1f;
    }
}

void ObjectsController::ResetScene() {
    _listObjects.clear();
    _shown = nullptr;
    for (auto& o : _arrayObjects) {
        o->Reset();
        // Refilled in the original order, so the object kept for last by isFixedFinalObject is the
        // same in each round.
        _listObjects.push_back(o);
    }
    for (auto& e : _endTweens) e->FinalAnimation(false, 0);
}

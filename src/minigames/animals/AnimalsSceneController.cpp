/*
 * Runs a dragging game in rounds. PlayScene starts the music and the animal previews, and after
 * kPreviewTime hides the animals and deals the first round. FillList draws one animal from each
 * group that has some left, GenerateObject puts up to three on the circles, and PastedObjects
 * counts them and either deals again or schedules the finale. TakeComponentProperties has to run
 * first, as it collects the animals and sound clips used later.
 */
#include "src/minigames/animals/AnimalsSceneController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "src/appstate/UserPreferences.h"
#include "src/minigames/animals/AnimalsSoundController.h"
#include "src/minigames/animals/PositionSpawnObjects.h"
#include "src/minigames/drag/TutorialDrag.h"
#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/hub/FinalParticlesController.h"
#include "src/minigames/transport/MoveCloud.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace Tolvessa {

void StackAnimals::AssignAnimals(AnimalsSceneController* controller) {
    _dragAnimals.clear();
    if (engine::Transform* holder = animalsContainer.get())
        for (DragAnimal* a : holder->gameObject()->GetComponentsInChildren<DragAnimal>(true)) _dragAnimals.emplace_back(a);
    for (auto& a : _dragAnimals) a->TakeProperties(controller);
    // Clips come from the group's first animal only, so they are not added again for each animal.
    if (!_dragAnimals.empty())
        for (auto& clip : _dragAnimals.front()->animalsClips) controller->audioSources.push_back(clip);
}

void StackAnimals::StartPlayAnimation() {
    for (auto& a : _dragAnimals)
        if (DragAnimal* animal = a.get()) animal->ShowAnimalPreview();
}

void StackAnimals::DisableAnimals() {
    for (auto& a : _dragAnimals)
        if (DragAnimal* animal = a.get()) animal->gameObject()->SetActive(false);
    listAnimalsStack.clear();
}

void AnimalsSceneController::TakeComponentProperties() {
    // Each group appends its clips, so without this a second call would double the list.
    audioSources.clear();
    for (StackAnimals& group : stackAnimals) group.AssignAnimals(this);
}

void AnimalsSceneController::PlayScene() {
    if (PositionSpawnObjects* circles = PositionSpawnObjects::instance.get()) circles->StartAnimate();
    if (AnimalsSoundController* sounds = AnimalsSoundController::instance.get()) sounds->PlayMusic(music.get());
    TutorialDrag::Stop();
    MoveCloud::Use(useCloud);
    _roundAnimals.clear();
    _finaleScheduled = false;
    for (StackAnimals& group : stackAnimals) group.StartPlayAnimation();
    // The order matters: DisableDragableObjects hides what is in the stacks, so it must run before
    // FillList takes the drawn animals out of them, and GenerateObject needs the drawn list.
    engine::tween::DelayedCall(this, kPreviewTime, [this] {
        for (StackAnimals& group : stackAnimals) group.SetToList();
        DisableDragableObjects();
        FillList();
        GenerateObject();
    });
    PlaySound();
}

void AnimalsSceneController::DisableDragableObjects() {
    for (StackAnimals& group : stackAnimals)
        for (auto& a : group.listAnimalsStack)
            if (DragAnimal* animal = a.get()) animal->gameObject()->SetActive(false);
    _pastedObjects = 0;
}

void AnimalsSceneController::FillList() {
    _listAnimals.clear();
    for (StackAnimals& group : stackAnimals) {
        if (group.listAnimalsStack.empty()) continue;
        const int pick = engine::Random::Range(0, static_cast<int>(group.listAnimalsStack.size()));
        _listAnimals.push_back(group.listAnimalsStack[static_cast<size_t>(pick)]);
        // A drawn animal leaves its stack and cannot be dealt twice; a stack of four gives four
        // draws.
        group.listAnimalsStack.erase(group.listAnimalsStack.begin() + pick);
    }
}

void AnimalsSceneController::GenerateObject() {
    PositionSpawnObjects* circles = PositionSpawnObjects::instance.get();
    auto circle = [circles](size_t i) { return circles ? circles->CirclePosition(i) : engine::Vector3{}; };
    // A copy, because _listAnimals is emptied below while PastedObjects still needs the size of
    // the round.
    _roundAnimals = _listAnimals;
    ChangeGames* hub = ChangeGames::instance.get();
    if (hub && hub->TutorialDue() && _listAnimals.size() >= 3) {
        TutorialDrag::Play(_listAnimals[0]->transform());
        // The tutorial round is not shuffled: animal 0 goes to circle 1, animal 1 to circle 2 and
        // animal 2 to circle 0.
        const size_t circleOf[3] = {1, 2, 0};
        for (size_t i = 0; i < 3; ++i)
            if (DragAnimal* a = _listAnimals[i].get()) a->ActivateObjectToDrag(circle(circleOf[i]));
        _listAnimals.clear();
        return;
    }
    TutorialDrag::Stop();
    for (size_t c = 0; c < 3 && !_listAnimals.empty(); ++c) {
        // Circles are filled in order and the animals drawn at random, each removed once placed so
        // that none lands on two circles.
        const int pick = engine::Random::Range(0, static_cast<int>(_listAnimals.size()));
        if (DragAnimal* a = _listAnimals[static_cast<size_t>(pick)].get()) a->ActivateObjectToDrag(circle(c));
        _listAnimals.erase(_listAnimals.begin() + pick);
    }
}

void AnimalsSceneController::PastedObjects() {
    ChangeGames* hub = ChangeGames::instance.get();
    // The first pasted animal completes the tutorial, which is saved under the current scene's
    // name.
    if (hub && !hub->isPassTutorial) {
        UserPreferences::Instance()->SetTutorialPass(GlobalSceneManager::currentSceneName(), true);
        hub->isPassTutorial = true;
        TutorialDrag::Stop();
    }
    _pastedObjects += 1;
    // The round ends when all its animals are pasted, or at three, the most GenerateObject places.
    // With two animals the second paste ends it.
    if (_pastedObjects < static_cast<int>(_roundAnimals.size()) && _pastedObjects < 3) return;
    // The first group alone decides whether another round follows.
    if (!stackAnimals.empty() && !stackAnimals.front().IsEmpty()) {
        FillList();
        GenerateObject();
        _pastedObjects = 0;
        return;
    }
    _pastedObjects = 0;
    // Keeps the finale from being scheduled twice; PlayScene clears the flag for the next run.
    if (_finaleScheduled) return;
    _finaleScheduled = true;
    engine::tween::DelayedCall(this, kFinaleDelay, [] {
        if (FinalParticlesController* finale = FinalParticlesController::instance.get()) finale->EnableRaccon();
    });
    if (PositionSpawnObjects* circles = PositionSpawnObjects::instance.get()) circles->StopAnimate();
}

void AnimalsSceneController::PlaySound() {
    // Stops the loop already running, so a replay does not leave two of them playing sounds.
    _ambient.Kill();
    _ambient = engine::tween::DelayedCall(this, kAmbientEvery, [this] { RandomSound(); }).SetLoops(-1);
}

void AnimalsSceneController::RandomSound() {
    if (audioSources.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(audioSources.size()));
    if (AnimalsSoundController* sounds = AnimalsSoundController::instance.get())
        sounds->PlayRandomSound(audioSources[static_cast<size_t>(pick)].get());
}

// Drops the animals still to be dealt along with the round in progress.
void AnimalsSceneController::ResetScene() {
    for (StackAnimals& group : stackAnimals) group.DisableAnimals();
    _roundAnimals.clear();
    _listAnimals.clear();
}

} // namespace Tolvessa

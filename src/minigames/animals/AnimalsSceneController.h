#pragma once
// The animals game: every animal shows at home and shrinks away; then, round by round, one
// animal of each group pops up in a circle and the child brings each one home.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "src/minigames/animals/DragAnimal.h"
#include "src/minigames/hub/SceneController.h"

namespace Tolvessa {

class AnimalsSceneController;

// One group of animals (all of one home area).
struct StackAnimals {
    engine::Ref<engine::Transform> animalsContainer;
    std::vector<engine::Ref<DragAnimal>> _dragAnimals;
    std::vector<engine::Ref<DragAnimal>> listAnimalsStack;

    void AssignAnimals(AnimalsSceneController* controller);
    void StartPlayAnimation();
    void SetToList() { listAnimalsStack = _dragAnimals; }
    bool IsEmpty() const { return listAnimalsStack.empty(); }
    void DisableAnimals();
};

class AnimalsSceneController : public SceneController {
public:
    static constexpr float kPreviewTime = 2.1f;
    static constexpr float kAmbientEvery = 8.0f;
    static constexpr float kFinaleDelay = 2.0f;

    std::vector<StackAnimals> stackAnimals;
    bool useCloud = false;
    engine::Ref<engine::AudioClip> music;
    std::vector<engine::Ref<engine::AudioClip>> audioSources;

    void TakeComponentProperties() override;
    void PlayScene() override;
    void ResetScene() override;

    void PastedObjects();
    void FillList();
    void GenerateObject();
    void DisableDragableObjects();
    void PlaySound();
    void RandomSound();

    // The animals in the circles this round.
    const std::vector<engine::Ref<DragAnimal>>& roundAnimals() const { return _roundAnimals; }

private:
    std::vector<engine::Ref<DragAnimal>> _listAnimals;
    std::vector<engine::Ref<DragAnimal>> _roundAnimals;
    int _pastedObjects = 0;
    bool _finaleScheduled = false;
    engine::Tween _ambient;
};

} // namespace Tolvessa

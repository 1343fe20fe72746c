#pragma once
// The sizes game: stage by stage, three objects of different sizes pop up and the child drags
// each to the place in the picture that fits it; after the last stage the picture celebrates.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "src/minigames/hub/SceneController.h"
#include "src/minigames/sizes/DragObjectSize.h"

class SizesController;

// One stage: its three objects.
struct StackSize {
    std::vector<engine::Ref<DragObjectSize>> _objectSize;

    void SetController(SizesController* controller);
    void Disable();
};

class SizesController : public SceneController {
public:
    static constexpr int kObjectsPerStage = 3;
    static constexpr float kNarrowAspect = 1.4f;

    std::vector<StackSize> _stackSize;
    std::vector<engine::Ref<engine::Transform>> spawnPosition;
    bool useClouds = false;
    bool useHide = false;
    float delayBeforeShowRaccon = 2.0f;
    std::vector<float> spawnPositionXOnNarrowScreen;
    engine::Ref<engine::AudioClip> sceneMusic;
    engine::Ref<engine::AudioClip> finalSound;

    void TakeComponentProperties() override;
    void PlayScene() override;
    void ResetScene() override;

    void PastedObjects();
    void CheckFlowerObjectAnimating();
    void ReceveController();
    void ChangePositionSpawnPoints();
    void DisableDragableObjects();
    void FillList();
    void GenerateObject();

    int currentStack() const { return _currentStack; }
    int pastedObjects() const { return _pastedObjects; }

private:
    engine::Ref<engine::Animator> _finalScene;
    std::vector<engine::Ref<DragObjectSize>> _listObjects;
    std::vector<engine::Ref<DragObjectSize>> _previousObjects;
    bool _cameraTaken = false;
    float _cameraAspect = 16.0f / 9.0f;
    int _currentStack = 0;
    int _pastedObjects = 0;
};

#pragma once
// The lullaby's sheep; a pool also stands on the menu's lullaby tile, whose idle animation
// sends them walking. A tap on the pool presses the sheep under the finger.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/minigames/lullaby/SheepController.h"
#include "src/shell/menu/LullabyTileSheep.h"

class SheepsPool : public engine::Behaviour, public LullabyTileSheep {
public:
    static inline engine::Ref<SheepsPool> instance;

    bool isMenu = false;
    std::vector<engine::Vector3> paths;
    std::vector<engine::Ref<SheepController>> sheepController;
    engine::Ref<engine::AudioSource> startShowSound;
    float timeTween = 1.0f;
    engine::Vector3 _defaultPosition{7, 0, 0};

    void Awake() override {
        instance = this;
        LullabyTileSheep::Register(this);
    }
    void Start() override;

    // Every sheep walks the path in turn: 0 s, then 2 s more each in the menu (1 s, then 3 s
    // more each in the game).
    void ShowSheeps() override;
    // Every sheep stops and goes back to its rest position.
    void ResetSheeps() override;

    void OnPointerClick(engine::PointerEventData& data) override;
};

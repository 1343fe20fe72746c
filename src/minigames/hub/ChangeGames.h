#pragma once
// The hub of the small games: one game shown at a time, switched by the row of game buttons
// and moved on to the next game after each finale.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Ref.h"
#include "src/minigames/hub/SceneController.h"

class ChangeGames : public engine::Behaviour {
public:
    static inline engine::Ref<ChangeGames> instance;
    // Raised at every game switch, before the old game is reset.
    static inline engine::Event<> RestartAction;

    // The games in hierarchy order; the buttons and the auto-advance use the same indexes.
    std::vector<engine::Ref<SceneController>> scenes;
    int currentScene = 0;
    bool isPassTutorial = false;

    void Awake() override;
    void Start() override;

    // Switch to game `sceneId`; ignored for the current game, during a finale or out of range.
    void LoadScene(int sceneId);
    // The game after the current one, wrapping to the first after the last.
    int NextSceneIndex() const;
    // The games' tutorials run only while this is true.
    bool TutorialDue() const { return !isPassTutorial && currentScene == 0; }
    // The current game's object, or null.
    SceneController* CurrentGame() const;

    const engine::MethodTable* methodTable() const override;
};

#pragma once
// The device back key (reported as Escape). In the menu it closes the privacy text, else the top
// popup, else toggles the exit popup; elsewhere it goes back to the previous scene of the history
// of loaded scenes (cut back when a scene comes up again), through the cars game's switcher when
// one is live. Ignored while a load runs and while another handler (the shapes game) has the key.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class GlobalSceneManager;

class BackButtonHandler : public engine::Behaviour {
public:
    static inline engine::Ref<BackButtonHandler> instance;
    bool isAnotherHandler = false;
    std::vector<std::string> _scenesMap;
    engine::Ref<GlobalSceneManager> _sceneManager;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void SceneRoute();
    void ShowExitPanel();

    // The shapes game takes the key while it runs and hands it back when it leaves.
    static void SetAnotherHandler(bool taken) {
        if (BackButtonHandler* h = instance.get()) h->isAnotherHandler = taken;
    }

    const engine::MethodTable* methodTable() const override;

private:
    void OnBackPressed();
    // Follows the current scene manager's loads; returns it (null when there is none).
    GlobalSceneManager* Subscribe();
    void Unsubscribe();
    engine::EventToken _routeToken{};
    bool _subscribed = false;
};

#pragma once
// The start-up scenes' own small steps.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/shell/sceneloading/LoadingScreen.h"

namespace playroom::content {

// Loads the next scene in build order after `seconds` of real time.
class AdvanceAfter : public engine::Behaviour {
public:
    float seconds = 1.0f;
    void Start() override;

private:
    engine::Routine Advance();
};

// The services the first scene starts: usage events are switched on before any scene can send
// one, and the A/B-test groups are asked for when an analytics server is configured.
class StartUpServices : public engine::Behaviour {
public:
    void Awake() override;
    void Start() override;
};

// Hands over from the entry scene to the menu through the scene manager.
class EnterMenu : public engine::Behaviour {
public:
    void Start() override;
};

// The scene manager shows and hides its overlay by switching this object on and off; the
// loading screen then locks touches and hides the scenes' canvases while it is up.
class LoadingOverlaySwitch : public engine::Behaviour {
public:
    engine::Ref<LoadingScreen> screen;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace playroom::content

#pragma once
// Base of the hub's games: the hub collects each game once, then plays and resets them as the
// child moves between games.

#include "engine/core/Behaviour.h"

class SceneController : public engine::Behaviour {
public:
    // Start the game from its initial state.
    virtual void PlayScene() {}
    // Put the game back into its initial state.
    virtual void ResetScene() {}
    // Collect the game's own components; called once per game, active or not, before any plays.
    virtual void TakeComponentProperties() {}
};

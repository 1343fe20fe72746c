#pragma once
// Starts the game and level chosen in the main menu when the level scene opens; and places the
// four invisible walls at the screen's edges.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "src/shapes/kernel/GameManager.h"
#include "src/shapes/maingame/GameField.h"

namespace Game::Shapes::MainGame {

class GameStarter : public engine::Behaviour {
public:
    engine::Ref<GameManager> mGameManager;
    engine::Ref<GameField> mGameField;

    // False unless both are set.
    bool StartGame();
    void Start() override { StartGame(); }
};

class BoundController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> mLeft;
    engine::Ref<engine::GameObject> mRight;
    engine::Ref<engine::GameObject> mTop;
    engine::Ref<engine::GameObject> mBottom;
    engine::Ref<engine::Camera> mCamera;

    void Start() override { PlaceWalls(); }
    void PlaceWalls();
};

} // namespace Game::Shapes::MainGame

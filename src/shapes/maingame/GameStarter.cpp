/*
 * Loads the chosen game's level file into the field before starting the chosen level, and moves
 * the four walls to the middles of the screen edges.
 */
#include "src/shapes/maingame/GameStarter.h"

namespace Game::Shapes::MainGame {

bool GameStarter::StartGame() {
    GameManager* manager = mGameManager.get();
    GameField* field = mGameField.get();
    if (!manager || !field) return false;
    field->Load(manager->GameType());
    field->StartLevel(manager->LevelId());
    return true;
}

// Each wall keeps its own z: the depth passed is its distance from the camera, so a wall at z 0
// seen from z -10 is projected at depth 10.
void BoundController::PlaceWalls() {
    engine::Camera* camera = mCamera.get();
    if (!camera) return;
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    const float cameraZ = camera->transform()->position().z;
    auto place = [&](const engine::Ref<engine::GameObject>& theWall, float x, float y) {
        engine::GameObject* wall = theWall.get();
        if (!wall) return;
        const float z = wall->transform()->position().z;
        wall->transform()->SetPosition(camera->ScreenToWorldPoint({x, y, z - cameraZ}));
    };
    place(mLeft, 0, h / 2);
    place(mRight, w, h / 2);
    place(mTop, w / 2, h);
    place(mBottom, w / 2, 0);
}

} // namespace Game::Shapes::MainGame

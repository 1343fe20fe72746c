#pragma once
// Starts one of the shapes game's games from its main menu: "Extra" is the endless game, any
// other type a level game.

#include <string>

#include "engine/core/Object.h"
#include "src/shapes/kernel/SceneLoader.h"

namespace Game::Shapes {

class GameManager : public engine::Object {
public:
    const std::string& GameType() const { return mGameType; }
    int LevelId() const { return mLevelId; }
    void SetLevelId(int theLevelId) { mLevelId = theLevelId; }
    // Taken from the registry on first use.
    Engine::Common::SceneLoader* SceneLoader();

    // Always true.
    bool StartGame(const std::string& theGameType);

private:
    std::string mGameType;
    int mLevelId = 0;
    engine::Ref<Engine::Common::SceneLoader> mSceneLoader;
};

} // namespace Game::Shapes

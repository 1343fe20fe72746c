/*
 * Remembers the chosen game type and switches to the scene that plays it, using the kernel for the
 * scene's asset and the registry for the loader.
 */
#include "src/shapes/kernel/GameManager.h"

#include "src/framework/core/IoC.h"
#include "src/shapes/kernel/Kernel.h"
#include "src/shapes/kernel/Scenes.h"

namespace Game::Shapes {

Engine::Common::SceneLoader* GameManager::SceneLoader() {
    // A failed lookup isn't kept: the next call asks the registry again.
    if (!mSceneLoader) {
        Engine::Common::SceneLoader* loader = nullptr;
        Engine::Common::IoC::TryResolve(loader);
        mSceneLoader = loader;
    }
    return mSceneLoader.get();
}

bool GameManager::StartGame(const std::string& theGameType) {
    mGameType = theGameType;
    Kernel* kernel = Kernel::Singleton();
    Engine::Common::SceneLoader* loader = SceneLoader();
    // The game type is already stored here, though no scene is switched.
    if (!kernel || !loader) return true;
    if (theGameType == "Extra") loader->SwitchToScene(kernel->ExtraGame, Scenes::ExtraGame);
    else loader->SwitchToScene(kernel->MainGame, Scenes::MainGame);
    return true;
}

} // namespace Game::Shapes

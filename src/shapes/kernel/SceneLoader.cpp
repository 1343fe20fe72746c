/*
 * Hands scene switches to the app's GlobalSceneManager and records the result when a load
 * completes. SwitchToScene raises mLoading; the manager's callback reaches OnLoaded, which lowers
 * it, updates the names and raises the two events. The same flag guards the other path, from
 * Update to OnBackKey, which offers Escape to the popup, the menu and the screen in turn.
 */
#include "src/shapes/kernel/SceneLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "src/shapes/kernel/BackToMenu.h"
#include "src/shapes/kernel/Scenes.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace Game::Shapes::Engine::Common {

bool SceneLoader::SwitchToScene(const engine::AssetReference& theScene, const std::string& theSceneName,
                                std::function<void()> theLoadEndAction) {
    GlobalSceneManager* manager = GlobalSceneManager::instance.get();
    if (!manager) {
        engine::Debug::LogWarningFormat("No scene manager to load '{0}'", theSceneName);
        return true;
    }
    // The manager refuses a second load while one runs, and its completion would never come.
    if (manager->_isLoading) {
        engine::Debug::LogWarningFormat("A load is running, '{0}' is not loaded", theSceneName);
        return true;
    }
    mLoading = true;
    // The load ends later, so the callback asks the Ref again whether the loader still exists.
    engine::Ref<SceneLoader> self(this);
    manager->LoadScene(
        theScene, nullptr,
        [self, theSceneName, action = std::move(theLoadEndAction)]() mutable {
            if (SceneLoader* loader = self.get()) loader->OnLoaded(theSceneName, std::move(action));
        },
        false);
    return true;
}

void SceneLoader::OnLoaded(const std::string& theSceneName, std::function<void()> theLoadEndAction) {
    mLoading = false;
    // The names move on before the events are raised, so a handler reads the new scene from
    // SceneName and the old one from PrevSceneName.
    mPrevSceneName = mSceneName;
    mSceneName = theSceneName;
    mLoadBeginEvent.Raise(this);
    mLoadEndEvent.Raise(this);
    mLoadEndAction = std::move(theLoadEndAction);
}

void SceneLoader::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

void SceneLoader::OnBackKey() {
    if (mLoading) return;
    if (mHideActivePopup && mHideActivePopup()) return;
    if (mSceneName.find(Scenes::MainMenu) != std::string::npos) {
        if (BackToMenu* leave = BackToMenu::instance.get()) leave->ToMenu();
        return;
    }
    if (UI::Forms::Form* form = currentForm.get()) form->BackButton();
}

} // namespace Game::Shapes::Engine::Common

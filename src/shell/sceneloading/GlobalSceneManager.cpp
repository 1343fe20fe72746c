/*
 * Runs scene changes one at a time and tells listeners about each stage. Both LoadScene forms
 * start in BeginLoad, which refuses overlapping requests and prepares the shared flags, and end in
 * a completion callback that raises the loaded events. The form taking an asset reference finishes
 * through SceneLoadedDone, which the coloring scene may call itself; the form taking a key
 * finishes inside its callback.
 */
#include "src/shell/sceneloading/GlobalSceneManager.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "src/appstate/ConstantsQ4.h"

namespace {
// A failed load is finished like a successful one (listeners rely on it); it is only logged.
void LogFailure(const engine::ContentOperation& op) {
    if (op.status() != engine::ContentStatus::Succeeded)
        engine::Debug::LogWarning("GlobalSceneManager: loading \"" + op.debugName() + "\" failed: " + op.error());
}
} // namespace

void GlobalSceneManager::Awake() {
    instance = this;
    engine::FrameSettings::SetTargetFrameRate(60);
    engine::Input::SetMultiTouchEnabled(false);
    engine::Screen::SetSleepTimeout(static_cast<int>(engine::SleepTimeout::NeverSleep));
    engine::DontDestroyOnLoad(gameObject());
}

std::string GlobalSceneManager::currentSceneName() { return engine::SceneManager::GetActiveScene().name(); }

bool GlobalSceneManager::BeginLoad(const std::string& target, const Callback& onLoad, bool showLoading) {
    // A second request while one runs (a double tap on a tile) would start a second load whose
    // completion runs too; refuse it instead.
    if (_isLoading) {
        engine::Debug::LogWarning("GlobalSceneManager: a load is running, \"" + target + "\" is refused");
        return false;
    }
    // Set before onLoad and the event run, so a load requested from inside them is refused.
    _isLoading = true;
    _isHiding = false;
    // Cleared ahead of the load, since the new scene sets it while it is being built and the
    // completion callback reads it afterwards.
    isColoringSceneLoad = false;
    // Old tweens go before onLoad runs, so tweens started by onLoad or by the listeners survive.
    engine::tween::KillAll();
    if (onLoad) onLoad();
    onAnySceneLoad.Raise();
    loaded = false;
    if (showLoading)
        if (engine::GameObject* overlay = loadingScreen.get()) overlay->SetActive(true);
    // Must be read before the load starts, while the scene being left is still active;
    // AfterGamesCheck compares against it.
    previewSceneName = currentSceneName();
    return true;
}

void GlobalSceneManager::LoadScene(const engine::AssetReference& levelName, Callback onLoad, Callback onLoaded,
                                   bool showLoading) {
    // On a refusal neither onLoad nor onLoaded runs.
    if (!BeginLoad(levelName.key, onLoad, showLoading)) return;
    _operationHandle = levelName.LoadSceneAsync(engine::LoadSceneMode::Single, true, 100);
    engine::Ref<GlobalSceneManager> self(this);
    // The callback takes the operation as its argument: capturing the handle would make a cycle
    // that keeps a load never completed (the app quitting mid-load) alive for ever.
    _operationHandle->OnCompleted([self, onLoaded](engine::AsyncOperation& op) {
        GlobalSceneManager* manager = self.get();
        if (!manager) return;
        // Cleared ahead of the coloring return below, otherwise that path would leave every later
        // load refused.
        manager->_isLoading = false;
        LogFailure(static_cast<engine::ContentOperation&>(op));
        // In this case onLoaded is not called, and the overlay, the events and the loaded flag
        // wait for the scene's own SceneLoadedDone.
        if (manager->isColoringSceneLoad) return;
        if (onLoaded) onLoaded();
        manager->SceneLoadedDone();
    });
}

void GlobalSceneManager::LoadScene(const std::string& levelName, Callback onLoad, Callback onLoaded, float delayScreen) {
    if (!BeginLoad(levelName, onLoad, true)) return;
    _operationHandle = engine::Content::LoadSceneAsync(levelName, engine::LoadSceneMode::Single, true, 100);
    engine::Ref<GlobalSceneManager> self(this);
    _operationHandle->OnCompleted([self, onLoaded, delayScreen](engine::AsyncOperation& op) {
        GlobalSceneManager* manager = self.get();
        if (!manager) return;
        manager->_isLoading = false;
        LogFailure(static_cast<engine::ContentOperation&>(op));
        if (onLoaded) onLoaded();
        manager->onAnySceneLoaded.Raise();
        manager->AfterGamesCheck();
        // The delayed call holds only a reference to the overlay, and looks it up again when the
        // delay is over.
        engine::Ref<engine::GameObject> overlay = manager->loadingScreen;
        engine::tween::DelayedCall(delayScreen, [overlay] {
            if (engine::GameObject* o = overlay.get()) o->SetActive(false);
        });
        // The delay concerns the overlay alone: with delayScreen at 2, loaded is true at once and
        // the overlay goes two seconds later.
        manager->loaded = true;
    });
}

void GlobalSceneManager::SceneLoadedDone() {
    // A second call for the same load ends here; BeginLoad clears the flag for the next one.
    if (_isHiding) return;
    _isHiding = true;
    if (engine::GameObject* overlay = loadingScreen.get())
        if (overlay->activeSelf()) overlay->SetActive(false);
    onAnySceneLoaded.Raise();
    AfterGamesCheck();
    // Set last, so listeners of both events still see loaded as false.
    loaded = true;
}

void GlobalSceneManager::AfterGamesCheck() {
    // Leaving a game for the menu raises the event; going from the entry menu to the menu, or
    // reloading the menu, does not.
    if (previewSceneName != ConstantsQ4::MenuScene && previewSceneName != ConstantsQ4::EntryMenuScene &&
        currentSceneName() == ConstantsQ4::MenuScene)
        onAnySceneAfterGamesLoaded.Raise();
}

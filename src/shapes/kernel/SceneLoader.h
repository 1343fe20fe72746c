#pragma once
// Switches between the shapes game's scenes through the app's scene manager, and owns the back
// key while the shapes game runs: the top popup closes first; in the main menu the key leaves the
// game; elsewhere the current screen gets it. The key is ignored while a switch is loading, so a
// press during the switch cannot tear the game down under the load.

#include <functional>
#include <string>

#include "engine/content/AssetReference.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "src/framework/ui/Form.h"

namespace Game::Shapes::Engine::Common {

class SceneLoader : public engine::Behaviour {
public:
    using EventHandler = std::function<void(SceneLoader*)>;

    // The game screen that takes the back key; set and cleared by the screens themselves.
    engine::Ref<UI::Forms::Form> currentForm;
    // Closes the top popup; true when one was closed. Set by the popups' container.
    std::function<bool()> mHideActivePopup;

    const std::string& SceneName() const { return mSceneName; }
    const std::string& PrevSceneName() const { return mPrevSceneName; }
    bool IsLoading() const { return mLoading; }

    // Always true. The scene name and the events change only once the new scene is active.
    bool SwitchToScene(const engine::AssetReference& theScene, const std::string& theSceneName,
                       std::function<void()> theLoadEndAction = {});

    // Raised after the new scene is active: begin, then end.
    engine::Event<SceneLoader*>& LoadBeginEvent() { return mLoadBeginEvent; }
    engine::Event<SceneLoader*>& LoadEndEvent() { return mLoadEndEvent; }

    void Update() override;
    // The back key as the loader handles it (public for the shell's tests and the screens).
    void OnBackKey();

private:
    void OnLoaded(const std::string& theSceneName, std::function<void()> theLoadEndAction);

    std::string mSceneName;
    std::string mPrevSceneName;
    bool mLoading = false;
    std::function<void()> mLoadEndAction; // kept, never run: no caller passes one
    engine::Event<SceneLoader*> mLoadBeginEvent;
    engine::Event<SceneLoader*> mLoadEndEvent;
};

} // namespace Game::Shapes::Engine::Common

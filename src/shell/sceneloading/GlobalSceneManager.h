#pragma once
// The one entry through which the menu and the games change scenes after start-up. Kept
// across scene loads; every load kills the tweening library's tweens, shows the loading
// overlay, remembers the scene being left and replaces the scene through the content system.
//
// Order of a load: onLoad, onAnySceneLoad, overlay shown, load started; at completion
// onLoaded, onAnySceneLoaded, the after-games callback (arriving in "Menu" from a game), then
// the overlay is hidden (at once, or after `delayScreen` seconds of real time).

#include <functional>
#include <string>

#include "engine/content/AssetReference.h"
#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class GlobalSceneManager : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    static inline engine::Ref<GlobalSceneManager> instance;

    // The loading overlay; set by the scene. Kept across loads with the manager.
    engine::Ref<engine::GameObject> loadingScreen;
    engine::ContentHandle _operationHandle;
    std::string previewSceneName;
    engine::Event<> onAnySceneLoad;
    engine::Event<> onAnySceneLoaded;
    engine::Event<> onAnySceneAfterGamesLoaded;
    // Set by the coloring book's page buttons while the scene is built: the scene finishes the
    // load itself through SceneLoadedDone.
    bool isColoringSceneLoad = false;
    bool _isLoading = false;
    bool _isHiding = false;
    bool loaded = true;

    void Awake() override;

    // By a content reference; the overlay is shown only when asked and hidden at completion.
    void LoadScene(const engine::AssetReference& levelName, Callback onLoad, Callback onLoaded, bool showLoading);
    // By scene key; the overlay is always shown and hidden `delayScreen` seconds (real time)
    // after the load finished.
    void LoadScene(const std::string& levelName, Callback onLoad, Callback onLoaded, float delayScreen);
    // Finishes the current load once.
    void SceneLoadedDone();

    static std::string currentSceneName();

private:
    // Returns false (logged) when a load is already running.
    bool BeginLoad(const std::string& target, const Callback& onLoad, bool showLoading);
    void AfterGamesCheck();
};

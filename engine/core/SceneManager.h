#pragma once
// Scenes are builder functions registered by name; the build list gives them indices.
//
// The order of a load (single mode). The request takes effect in the scene-switch phase
// at the end of its frame; several run in request order. For each:
//   1. every System gets OnSceneUnloading(old scene);
//   2. every non-kept object of the old scenes: OnDisable (enabled ones), then OnDestroy
//      (woken ones), all OnDisables before the OnDestroys; their handles turn empty;
//   3. sceneUnloaded(old scene);
//   4. the new scene becomes active and its builder runs: objects, components and designer
//      values are created without callbacks;
//   5. Awake + OnEnable per component, in scene order (depth first, components in order);
//   6. activeSceneChanged, sceneLoaded(scene, mode), every System's OnSceneLoaded;
//   7. the async operation's completion is posted to the main-thread queue.
// Next frame: input, the new components' Start calls, then the completion callbacks, then
// the fixed steps and Update.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

using SceneBuilder = std::function<void(Scene scene)>;

class SceneManager {
public:
    // Registers a builder. `inBuild` appends the name to the build list (its build index).
    static void RegisterScene(std::string name, SceneBuilder builder, bool inBuild = true);
    static bool HasScene(std::string_view name);
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int index); // "" when out of range

    // Deferred to the scene-switch phase of this frame. Unknown names are logged and ignored.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Same, with an operation whose completion arrives in a later frame. Returns nullptr
    // (logged) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                         LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                         LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads an additively loaded scene in the scene-switch phase.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name); // a loaded one; invalid when none
    static int sceneCount(); // loaded scenes
    static Scene GetSceneAt(int index);
    static bool IsSceneLoaded(std::string_view name);

    // Creates an empty loaded scene at once (tests and the start-up scene).
    static Scene CreateScene(std::string name);

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();
};

} // namespace engine

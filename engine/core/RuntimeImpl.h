#pragma once
// Internal state of the runtime, shared by the engine/core sources. Not for other modules.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputState.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace detail {

// Behaviours that receive one per-frame callback, in creation (instance id) order.
class BehaviourList {
public:
    void Add(Behaviour* b);
    void Remove(Behaviour* b);
    template <class F>
    void ForEach(F&& f) {
        ++iterating_;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Behaviour* b = items_[i].behaviour;
            if (b) f(b);
        }
        if (--iterating_ == 0) Settle();
    }
    std::size_t size() const { return items_.size(); }

private:
    struct Item {
        int id;
        Behaviour* behaviour;
    };
    void Settle();
    std::vector<Item> items_;
    std::vector<Item> inserts_; // out-of-order additions during iteration
    int iterating_ = 0;
    bool holes_ = false;
};

struct RoutineTask {
    Ref<Behaviour> host;
    Behaviour* hostRaw = nullptr;
    std::vector<std::coroutine_handle<Routine::promise_type>> stack;
    int waitFrame = 0;
    std::int64_t waitFixedStep = 0;
    bool running = false;
    bool finished = false;
    ~RoutineTask();
    void DestroyFrames();
};

struct InvokeEntry {
    Ref<Behaviour> target;
    Behaviour* raw = nullptr;
    std::string method;
    const MethodEntry* entry = nullptr;
    double due = 0;
    double rate = -1; // < 0: once
    std::uint64_t seq = 0;
    bool cancelled = false;
};

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = true;
    bool kept = false; // the DontDestroyOnLoad set
    // Roots in order. Roots destroyed one at a time leave in one pass (rootHoles), so that
    // destroying many stays linear: read them through Runtime::Impl::Roots.
    std::vector<GameObject*> rootSlots;
    bool rootHoles = false;
};

struct LoadRequest {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    std::shared_ptr<AsyncOperation> operation;
};

struct DelayedDestroy {
    RefBase target;
    double due;
};

} // namespace detail

struct Runtime::Impl {
    explicit Impl(Runtime& owner, RuntimeOptions options);

    Runtime& owner;
    RuntimeOptions options;
    std::shared_ptr<Clock> clock;

    // Systems.
    std::vector<std::unique_ptr<System>> systems;
    std::vector<System*> orderedSystems;
    std::vector<std::unique_ptr<System>> retiredSystems; // removed; freed at the end of the frame
    std::vector<std::vector<System*>> systemPasses;      // one reused snapshot per nesting depth
    int systemDepth = 0;
    void SortSystems();
    // Runs `f` on each system; safe when systems are added or removed meanwhile, and
    // allocation-free once warmed up.
    template <class F>
    void ForSystems(F&& f) {
        if (orderedSystems.empty()) return;
        if (static_cast<int>(systemPasses.size()) <= systemDepth) systemPasses.resize(systemDepth + 1);
        std::vector<System*>& pass = systemPasses[systemDepth];
        pass.assign(orderedSystems.begin(), orderedSystems.end());
        ++systemDepth;
        for (System* s : pass) {
            if (std::find(retiredIds.begin(), retiredIds.end(), s) != retiredIds.end()) continue;
            f(*s);
        }
        --systemDepth;
    }
    std::vector<const System*> retiredIds;
    bool systemsGone = false;
    std::uint64_t serial = 0;
    std::vector<std::size_t> dueInvokes; // scratch

    // Time.
    double startNow = 0, lastNow = 0;
    double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0, realtime = 0;
    double fixedTime = 0, fixedDeltaTime = 0.02, fixedAccumulator = 0;
    double timeScale = 1, maximumDeltaTime = 1.0 / 3.0;
    int frameCount = 0;
    bool inFixedStep = false;
    bool fixedBeforeRoutines = false;
    std::int64_t fixedStepCounter = 0;
    int targetFrameRate = -1;

    // Objects.
    std::vector<GameObject*> gameObjects; // scene objects in creation order (nullptr holes)
    bool gameObjectHoles = false;
    // Parents whose destroyed children are still listed (Transform::SettleChildren).
    std::vector<Transform*> parentsWithHoles;
    std::vector<GameObject*> templates;
    std::vector<Object*> freeObjects;     // runtime-owned objects that are not game objects/components
    std::vector<Object*> graveyard;       // destroyed, freed at the end of the frame
    std::vector<RefBase> destroyQueue;
    std::vector<detail::DelayedDestroy> delayedDestroys;

    // Callbacks.
    detail::BehaviourList updates, fixedUpdates, lateUpdates;
    std::vector<Behaviour*> pendingStart;

    // Routines and invokes.
    std::vector<std::shared_ptr<detail::RoutineTask>> routines;
    std::vector<detail::InvokeEntry> invokes;
    std::uint64_t invokeSeq = 0;

    // Scenes.
    std::map<int, detail::SceneData> scenes;
    std::vector<int> loadedOrder; // loaded scene handles, load order
    int nextSceneHandle = 1;
    int activeScene = 0;
    int keptScene = 0;
    int buildingScene = 0;
    struct Registered {
        SceneBuilder builder;
        int buildIndex = -1;
    };
    std::map<std::string, Registered, std::less<>> registeredScenes;
    std::vector<std::string> buildList;
    std::vector<detail::LoadRequest> loadRequests;
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;

    // Devices and app state.
    detail::InputState input;
    MainThreadQueue queue;
    bool paused = false, focused = true;
    bool quitRequested = false, shutDown = false, shuttingDown = false;
    int sleepTimeout = -2;
    Event<> quitting;

    // Stored settings.
    std::map<std::string, std::string, std::less<>> settings;
    bool settingsLoaded = false, settingsDirty = false;
    void LoadSettings();
    void SaveSettings();

    // ---- operations ----
    void Step();
    void StartPass();
    void RunFixedSteps();
    void RunRoutines(int phase); // 0 frame, 1 fixed, 2 end of frame
    void RunInvokes();
    void RunDestroys();
    void RunSceneSwitches();
    void FlushGraveyard();
    void Shutdown();
    void DestroyEverything();

    // Lifecycle plumbing.
    bool CanWake(const GameObject* go) const;
    void Enable(Behaviour* b);
    void Disable(Behaviour* b);
    void AwakeAndEnable(Component* c);
    void WakeTree(GameObject* go);
    void PropagateActive(GameObject* go, bool parentActive);
    void DestroyTrees(const std::vector<GameObject*>& roots);
    void DestroyComponent(Component* c);
    void EndRoutinesOf(Behaviour* b);
    void CancelInvokesOf(Behaviour* b, const std::string* method);

    // Routines.
    RoutineHandle StartRoutine(Behaviour* host, Routine routine);
    void Advance(detail::RoutineTask& task);
    void StopTask(detail::RoutineTask& task);

    // Scenes.
    detail::SceneData* FindScene(int handle);
    detail::SceneData& NewScene(const std::string& name, int buildIndex);
    int EnsureActiveScene();
    // New root objects go to the scene being built, else to the active scene.
    int SceneForNewRoot() { return buildingScene ? buildingScene : EnsureActiveScene(); }
    std::vector<GameObject*>& Roots(detail::SceneData& scene);
    void RemoveRoot(GameObject* go);
    void AddRoot(GameObject* go, int sceneHandle);
    void CarryOutLoad(detail::LoadRequest& request);
    void UnloadScenes(const std::vector<int>& handles);

    struct CloneAccess;
    struct TreeCollector;

    template <class F>
    void Guard(const Object* context, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Debug::LogException(e, context);
        } catch (...) {
            Debug::LogError("unknown exception in a callback", context);
        }
    }
};

// The current runtime's state; aborts when there is no runtime.
Runtime::Impl& Rt();
Runtime::Impl* RtOrNull();

} // namespace engine

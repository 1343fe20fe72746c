/*
 * Keeps the table of scenes and carries out their loading, unloading and activation, with Scene
 * values acting as bare handles that are looked up on every use. Load and unload calls only queue
 * a request; RunSceneSwitches later takes the queue as one batch and CarryOutLoad handles each
 * entry in turn. A single-mode load unloads the old scenes, builds the new one without callbacks,
 * wakes its objects and then raises the events. Asynchronous results go through the main thread
 * queue, so completion callbacks run after the switch and not inside it. The functions work on the
 * current runtime's state, which must exist.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

using detail::SceneData;

// ---- Scene ----

bool Scene::IsValid() const { return handle != 0 && RtOrNull() && Rt().FindScene(handle) != nullptr; }
// A zero handle is answered before Rt() is reached, so a default Scene can be queried with no
// runtime, while any other handle aborts then. The accessors below follow the same pattern.
bool Scene::isLoaded() const {
    auto* s = handle ? Rt().FindScene(handle) : nullptr;
    return s && s->loaded;
}
std::string Scene::name() const {
    auto* s = handle ? Rt().FindScene(handle) : nullptr;
    return s ? s->name : std::string();
}
int Scene::buildIndex() const {
    auto* s = handle ? Rt().FindScene(handle) : nullptr;
    return s ? s->buildIndex : -1;
}
int Scene::rootCount() const {
    auto* s = handle ? Rt().FindScene(handle) : nullptr;
    // Going through Roots drops roots already being destroyed, so they are not counted.
    return s ? static_cast<int>(Rt().Roots(*s).size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    auto* s = handle ? Rt().FindScene(handle) : nullptr;
    // Returns a copy, which stays usable while the caller adds or destroys roots.
    return s ? Rt().Roots(*s) : std::vector<GameObject*>();
}

// ---- runtime side ----

SceneData* Runtime::Impl::FindScene(int handle) {
    auto it = scenes.find(handle);
    return it == scenes.end() ? nullptr : &it->second;
}

SceneData& Runtime::Impl::NewScene(const std::string& name, int buildIndex) {
    // References into a std::map survive later insertions, so the result stays good until
    // UnloadScenes erases this entry. Handles count upwards, which keeps an old Scene value from
    // matching a newer scene.
    SceneData& s = scenes[nextSceneHandle];
    s.handle = nextSceneHandle++;
    s.name = name;
    s.buildIndex = buildIndex;
    loadedOrder.push_back(s.handle);
    return s;
}

int Runtime::Impl::EnsureActiveScene() {
    // Covers both no active scene (0) and a handle whose scene is gone. The fallback scene becomes
    // active without raising activeSceneChanged.
    if (activeScene && FindScene(activeScene)) return activeScene;
    activeScene = NewScene("Untitled", -1).handle;
    return activeScene;
}

std::vector<GameObject*>& Runtime::Impl::Roots(detail::SceneData& scene) {
    // Destroyed roots are swept out in one pass on the next read. The returned list is the live
    // one, so code that runs callbacks while walking it must take a copy.
    if (scene.rootHoles) {
        std::erase_if(scene.rootSlots, [](GameObject* g) { return g->runtimeDestroying_; });
        scene.rootHoles = false;
    }
    return scene.rootSlots;
}

void Runtime::Impl::RemoveRoot(GameObject* go) {
    // Finds the list through the object's stored scene handle, so when moving a root this must run
    // before AddRoot overwrites that handle.
    if (auto* s = FindScene(go->sceneHandle_)) std::erase(Roots(*s), go);
}

void Runtime::Impl::AddRoot(GameObject* go, int sceneHandle) {
    go->sceneHandle_ = sceneHandle;
    if (auto* s = FindScene(sceneHandle)) s->rootSlots.push_back(go);
}

void Runtime::Impl::UnloadScenes(const std::vector<int>& handles) {
    // Systems hear of the unload first, while the scenes' objects still exist.
    for (int h : handles)
        if (auto* s = FindScene(h)) ForSystems([&](System& sys) { sys.OnSceneUnloading(Scene{s->handle}); });
    std::vector<GameObject*> roots;
    for (int h : handles) {
        if (auto* s = FindScene(h)) {
            // Roots of all the scenes are gathered before any is destroyed, so they go down in one
            // DestroyTrees call.
            roots.insert(roots.end(), s->rootSlots.begin(), s->rootSlots.end());
            s->rootSlots.clear(); // unlinked here; saves a search per root
            s->rootHoles = false;
        }
    }
    DestroyTrees(roots);
    // Objects created by OnDisable/OnDestroy in the dying scenes go with them.
    for (int round = 0; round < 8; ++round) {
        roots.clear();
        for (int h : handles)
            if (auto* s = FindScene(h)) {
                roots.insert(roots.end(), s->rootSlots.begin(), s->rootSlots.end());
                s->rootSlots.clear();
                s->rootHoles = false;
            }
        // Usually ends in the first round. The limit of eight stops callbacks that keep creating
        // objects from looping forever.
        if (roots.empty()) break;
        DestroyTrees(roots);
    }
    for (int h : handles) {
        auto* s = FindScene(h);
        if (!s) continue;
        // The entry outlives the event on purpose: a sceneUnloaded listener can still read the
        // scene's name, while isLoaded() is already false.
        s->loaded = false;
        std::erase(loadedOrder, h);
        sceneUnloaded.Raise(Scene{h});
    }
    // Old Scene values read as invalid from here on.
    for (int h : handles) scenes.erase(h);
}

void Runtime::Impl::CarryOutLoad(detail::LoadRequest& request) {
    if (request.unload) {
        SceneData* target = nullptr;
        // The loop does not stop at a match, so with several scenes of one name the latest loaded
        // is taken.
        for (int h : loadedOrder)
            if (auto* s = FindScene(h); s && s->name == request.name) target = s;
        if (target) {
            int h = target->handle;
            UnloadScenes({h});
            if (activeScene == h) {
                Scene old{h};
                // The oldest remaining scene takes over. With load order 1, 2, 3 and scene 2
                // active, unloading 2 activates 1; with none left the handle becomes 0.
                activeScene = loadedOrder.empty() ? 0 : loadedOrder.front();
                activeSceneChanged.Raise(old, Scene{activeScene});
            }
        } else {
            Debug::LogWarning(Format("UnloadSceneAsync: scene '{0}' is not loaded", request.name));
        }
        // Reached when no scene matched as well, so whoever waits on the operation is still
        // released.
        if (request.operation) {
            auto op = request.operation;
            queue.Post([op] {
                op->SetProgress(1);
                op->Complete();
            });
        }
        return;
    }
    auto reg = registeredScenes.find(request.name);
    if (reg == registeredScenes.end()) return; // checked when requested
    // Saved before the unload and the switch below. After a single-mode load its scene is gone, so
    // listeners can compare the handle but not read a name.
    const Scene oldActive{activeScene};
    // Passes a copy because UnloadScenes erases from loadedOrder while walking the handles.
    if (request.mode == LoadSceneMode::Single) UnloadScenes(std::vector<int>(loadedOrder));

    SceneData& s = NewScene(request.name, reg->second.buildIndex);
    const int handle = s.handle;
    // An additive load leaves the active scene alone unless there is none.
    if (request.mode == LoadSceneMode::Single || !activeScene || !FindScene(activeScene)) activeScene = handle;
    // Sends new roots to this scene even when an additive load keeps another one active. Guard
    // catches what the builder throws, so the reset below is reached.
    buildingScene = handle;
    // Copied so that a builder which registers the same name again does not replace the function
    // being run.
    SceneBuilder builder = reg->second.builder;
    Guard(nullptr, [&] {
        if (builder) builder(Scene{handle});
    });
    buildingScene = 0;
    if (auto* built = FindScene(handle)) {
        // Waking runs user code that may change the root list, hence the copy; alive() then skips
        // roots destroyed by an earlier one's callbacks.
        std::vector<GameObject*> roots = Roots(*built);
        for (GameObject* go : roots)
            if (go->alive()) WakeTree(go);
    }
    // Objects the builder moved to the kept set were built without callbacks too.
    if (auto* kept = FindScene(keptScene)) {
        std::vector<GameObject*> roots = Roots(*kept);
        for (GameObject* go : roots)
            if (go->alive()) WakeTree(go);
    }
    if (activeScene == handle) activeSceneChanged.Raise(oldActive, Scene{handle});
    sceneLoaded.Raise(Scene{handle}, request.mode);
    ForSystems([&](System& sys) { sys.OnSceneLoaded(Scene{handle}); });
    if (request.operation) {
        auto op = request.operation;
        queue.Post([op] {
            op->SetProgress(1);
            op->Complete();
        });
    }
}

void Runtime::Impl::RunSceneSwitches() {
    if (loadRequests.empty()) return;
    // Loads requested while these run (from a new scene's Awake) wait for the next frame,
    // so that scene still gets its Start calls.
    std::vector<detail::LoadRequest> batch;
    batch.swap(loadRequests);
    for (auto& r : batch) CarryOutLoad(r);
}

// ---- SceneManager ----

void SceneManager::RegisterScene(std::string name, SceneBuilder builder, bool inBuild) {
    Runtime::Impl& rt = Rt();
    auto& reg = rt.registeredScenes[name];
    reg.builder = std::move(builder);
    // Registering a name again replaces its builder but keeps its index. With two names in the
    // build list, a new one gets index 2.
    if (inBuild && reg.buildIndex < 0) {
        reg.buildIndex = static_cast<int>(rt.buildList.size());
        rt.buildList.push_back(name);
    }
}

bool SceneManager::HasScene(std::string_view name) { return Rt().registeredScenes.contains(name); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Rt().buildList.size()); }

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
    auto& list = Rt().buildList;
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}

namespace {
// Null means either an unregistered name, with nothing queued, or a request made without an
// operation.
std::shared_ptr<AsyncOperation> Request(std::string_view name, LoadSceneMode mode, bool withOperation) {
    Runtime::Impl& rt = Rt();
    if (!rt.registeredScenes.contains(name)) {
        Debug::LogError(Format("scene '{0}' is not registered", name));
        return nullptr;
    }
    detail::LoadRequest r;
    r.name = std::string(name);
    r.mode = mode;
    if (withOperation) r.operation = std::make_shared<AsyncOperation>();
    auto op = r.operation;
    rt.loadRequests.push_back(std::move(r));
    return op;
}

std::string NameOfIndex(int index) {
    std::string name = SceneManager::GetSceneNameByBuildIndex(index);
    if (name.empty()) Debug::LogError(Format("no scene with build index {0}", index));
    return name;
}
} // namespace

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { Request(name, mode, false); }

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name = NameOfIndex(buildIndex);
    if (!name.empty()) Request(name, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Request(name, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = NameOfIndex(buildIndex);
    return name.empty() ? nullptr : Request(name, mode, true);
}

// The name is not checked here; an unknown one gives a warning when the request is carried out.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Runtime::Impl& rt = Rt();
    detail::LoadRequest r;
    r.name = std::string(name);
    r.unload = true;
    r.operation = std::make_shared<AsyncOperation>();
    auto op = r.operation;
    rt.loadRequests.push_back(std::move(r));
    return op;
}

Scene SceneManager::GetActiveScene() { return Scene{Rt().activeScene}; }

bool SceneManager::SetActiveScene(Scene scene) {
    Runtime::Impl& rt = Rt();
    auto* s = rt.FindScene(scene.handle);
    // The DontDestroyOnLoad set cannot become active.
    if (!s || !s->loaded || s->kept) return false;
    if (rt.activeScene == scene.handle) return true;
    Scene old{rt.activeScene};
    rt.activeScene = scene.handle;
    rt.activeSceneChanged.Raise(old, scene);
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    Runtime::Impl& rt = Rt();
    for (int h : rt.loadedOrder)
        if (auto* s = rt.FindScene(h); s && s->name == name) return Scene{h};
    return {};
}

int SceneManager::sceneCount() { return static_cast<int>(Rt().loadedOrder.size()); }

Scene SceneManager::GetSceneAt(int index) {
    auto& order = Rt().loadedOrder;
    if (index < 0 || index >= static_cast<int>(order.size())) return {};
    return Scene{order[static_cast<std::size_t>(index)]};
}

bool SceneManager::IsSceneLoaded(std::string_view name) { return GetSceneByName(name).handle != 0; }

// Takes effect at once, unlike a load: the scene starts empty, becomes active and leaves the
// others loaded. A registered name lends its build index, but its builder is not run.
Scene SceneManager::CreateScene(std::string name) {
    Runtime::Impl& rt = Rt();
    int buildIndex = -1;
    if (auto it = rt.registeredScenes.find(name); it != rt.registeredScenes.end()) buildIndex = it->second.buildIndex;
    SceneData& s = rt.NewScene(name, buildIndex);
    Scene old{rt.activeScene};
    rt.activeScene = s.handle;
    rt.activeSceneChanged.Raise(old, Scene{s.handle});
    return Scene{s.handle};
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Rt().sceneLoaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return Rt().sceneUnloaded; }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return Rt().activeSceneChanged; }

// ---- AsyncOperation ----

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (!done_) {
        callbacks_.push_back(std::move(callback));
        return;
    }
    // A late callback is posted instead of called inside OnCompleted. The shared pointer keeps the
    // operation alive until then, so the object must be owned by a shared_ptr.
    auto self = shared_from_this();
    PostToMainThread([self, cb = std::move(callback)] { cb(*self); });
}

void AsyncOperation::Complete() {
    if (done_) return;
    // Set before the callbacks run, so one that calls OnCompleted again has its new callback
    // posted and does not alter the list being walked.
    done_ = true;
    progress_ = 1;
    std::vector<std::function<void(AsyncOperation&)>> callbacks;
    callbacks.swap(callbacks_);
    for (auto& cb : callbacks) {
        // Each callback has its own try, so a standard exception from one is logged and the rest
        // still run.
        try {
            cb(*this);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

} // namespace engine

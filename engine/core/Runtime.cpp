/*
 * Holds the single current Runtime, drives its frame and tears it down. The constructor publishes
 * the runtime in g_current, seeds the random generator and makes the kept scene. Step then runs
 * the phases in a fixed order: systems get hooks between the component passes, StartPass is
 * repeated so that new components start before they are updated, and queued destruction comes near
 * the end, followed by FlushGraveyard. Shutdown ends the objects but keeps the systems, which go
 * in the destructor, so module state stays reachable until then.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace {
std::atomic<Runtime*> g_current{nullptr};
// Counts up from 1, leaving 0 for ModuleState's empty cache. A new runtime may sit at the address
// of the old one, so the cache compares this number and not the pointer.
std::atomic<std::uint64_t> g_serial{0};
}

Runtime::Impl& Rt() {
    Runtime* r = g_current.load(std::memory_order_acquire);
    if (!r) {
        std::fprintf(stderr, "engine: no Runtime exists (create an engine::Runtime first)\n");
        std::abort();
    }
    return r->impl();
}

Runtime::Impl* RtOrNull() {
    Runtime* r = g_current.load(std::memory_order_acquire);
    return r ? &r->impl() : nullptr;
}

Runtime* Runtime::current() { return g_current.load(std::memory_order_acquire); }

Runtime& Runtime::Current() {
    Runtime* r = current();
    if (!r) {
        std::fprintf(stderr, "engine: no Runtime exists (create an engine::Runtime first)\n");
        std::abort();
    }
    return *r;
}

Runtime::Impl::Impl(Runtime& o, RuntimeOptions opts) : owner(o), options(std::move(opts)) {
    clock = options.clock ? options.clock : std::make_shared<RealClock>();
    startNow = lastNow = clock->Now();
    focused = true;
}

Runtime::Runtime(RuntimeOptions options) {
    if (g_current.load()) {
        std::fprintf(stderr, "engine: a second Runtime was created while one exists\n");
        std::abort();
    }
    impl_ = std::make_unique<Impl>(*this, std::move(options));
    impl_->serial = ++g_serial;
    g_current.store(this, std::memory_order_release);
    Debug::SetEcho(impl_->options.echoLog);
    std::uint32_t seed = impl_->options.randomSeed;
    // Seed 0 asks for a drawn seed, so repeating a run takes a nonzero seed or a SeedSource that
    // returns a fixed one.
    if (seed == 0) seed = static_cast<std::uint32_t>(SeedSource::Next());
    Random::InitState(seed);
    detail::SceneData& kept = impl_->NewScene("DontDestroyOnLoad", -1);
    kept.kept = true;
    impl_->keptScene = kept.handle;
    std::erase(impl_->loadedOrder, kept.handle);
}

Runtime::~Runtime() {
    Shutdown();
    impl_->DestroyEverything(); // whatever was made after the shutdown
    // Systems go in the order they were added; one that looks another up meanwhile finds none.
    impl_->systemsGone = true;
    impl_->orderedSystems.clear();
    // Reset one by one because clear() promises no order of destruction. g_current still points
    // here meanwhile, so it is acceptsSystems() that makes ModuleState hand out its detached
    // value.
    for (auto& system : impl_->systems) system.reset();
    impl_->systems.clear();
    impl_->retiredSystems.clear();
    g_current.store(nullptr, std::memory_order_release);
}

void Runtime::Step() {
    if (impl_->shutDown) return;
    impl_->Step();
}

void Runtime::AddSystemInternal(std::unique_ptr<System> system) {
    if (impl_->systemsGone) return; // the runtime is being destroyed: the system goes at once
    impl_->systems.push_back(std::move(system));
    impl_->SortSystems();
}

void Runtime::RemoveSystem(System* system) {
    auto it = std::find_if(impl_->systems.begin(), impl_->systems.end(),
                           [system](const std::unique_ptr<System>& s) { return s.get() == system; });
    if (it == impl_->systems.end()) return;
    // Noted before the move, which leaves the entry null. The system drops out of the ordered list
    // now, while its memory stays until the end of Step.
    impl_->retiredIds.push_back(it->get());
    impl_->retiredSystems.push_back(std::move(*it)); // a phase may still be running it
    impl_->systems.erase(it);
    impl_->SortSystems();
}

std::vector<System*> Runtime::systems() const { return impl_->orderedSystems; }
bool Runtime::acceptsSystems() const { return !impl_->systemsGone; }
std::uint64_t Runtime::serial() const { return impl_->serial; }
MainThreadQueue& Runtime::mainThreadQueue() { return impl_->queue; }
Clock& Runtime::clock() { return *impl_->clock; }
bool Runtime::quitRequested() const { return impl_->quitRequested; }
bool Runtime::isShutDown() const { return impl_->shutDown; }
void Runtime::Shutdown() { impl_->Shutdown(); }

void Runtime::SetApplicationPaused(bool paused) {
    Impl& rt = *impl_;
    if (rt.paused == paused) return;
    rt.paused = paused;
    // Both lists are copied because a callback may create or destroy objects and components.
    // Entries of gameObjects can be null until FlushGraveyard closes the holes.
    for (GameObject* go : std::vector<GameObject*>(rt.gameObjects)) {
        if (!go || !go->alive()) continue;
        for (Component* c : std::vector<Component*>(go->components())) {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (b && b->alive() && b->runtimeState().awoken && b->Handles(Behaviour::kApplicationPause))
                rt.Guard(b, [&] { b->OnApplicationPause(paused); });
        }
    }
    rt.ForSystems([&](System& s) { s.OnApplicationPause(paused); });
}

void Runtime::SetApplicationFocused(bool focused) {
    Impl& rt = *impl_;
    if (rt.focused == focused) return;
    rt.focused = focused;
    if (!focused) rt.input.ReleaseAll();
    for (GameObject* go : std::vector<GameObject*>(rt.gameObjects)) {
        if (!go || !go->alive()) continue;
        for (Component* c : std::vector<Component*>(go->components())) {
            auto* b = dynamic_cast<Behaviour*>(c);
            // Components that have not started get the current state right after their Start.
            if (b && b->alive() && b->runtimeState().started && b->Handles(Behaviour::kApplicationFocus))
                rt.Guard(b, [&] { b->OnApplicationFocus(focused); });
        }
    }
    rt.ForSystems([&](System& s) { s.OnApplicationFocus(focused); });
}

void Runtime::Impl::SortSystems() {
    orderedSystems.clear();
    for (auto& s : systems) orderedSystems.push_back(s.get());
    // Stable, so systems of equal order keep the order in which they were added.
    std::stable_sort(orderedSystems.begin(), orderedSystems.end(),
                     [](System* a, System* b) { return a->order() < b->order(); });
}

// ---- the frame ----

void Runtime::Impl::Step() {
    // 1. Clock.
    double now = clock->Now();
    // A clock that went back counts as no time. With maximumDeltaTime at 0.1 and timeScale at 0.5,
    // a stall of 2 seconds moves realtime by 2, unscaledTime by 0.1 and time by 0.05.
    double raw = std::max(0.0, now - lastNow);
    lastNow = now;
    realtime = now - startNow;
    unscaledDeltaTime = std::min(raw, maximumDeltaTime);
    deltaTime = unscaledDeltaTime * timeScale;
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;
    ForSystems([](System& s) { s.OnFrameBegin(); });

    // 2. Input.
    ForSystems([](System& s) { s.OnInputSample(); });
    input.Sample(static_cast<float>(unscaledDeltaTime));

    // 3. Start pass.
    StartPass();

    // 4. Main-thread queue.
    queue.RunPending();
    // Components that the queued work left waiting get their Start before the fixed steps run.
    StartPass();

    // 5. Fixed steps.
    RunFixedSteps();

    // 6. Pointer events.
    ForSystems([](System& s) { s.OnPointerEvents(); });

    // 7. Update.
    StartPass();
    updates.ForEach([this](Behaviour* b) {
        if (b->runtimeState().started) Guard(b, [b] { b->Update(); });
    });
    ForSystems([](System& s) { s.OnAfterUpdate(); });

    // 8. Routines.
    RunRoutines(0);

    // 9. Invokes.
    RunInvokes();

    // 10-11. Tweens, animators.
    ForSystems([](System& s) { s.OnTweens(); });
    ForSystems([](System& s) { s.OnAnimators(); });

    // 12. LateUpdate.
    StartPass();
    lateUpdates.ForEach([this](Behaviour* b) {
        if (b->runtimeState().started) Guard(b, [b] { b->LateUpdate(); });
    });
    ForSystems([](System& s) { s.OnAfterLateUpdate(); });

    // 13. Render.
    ForSystems([](System& s) { s.OnRender(); });

    // 14. End of frame.
    RunRoutines(2);
    ForSystems([](System& s) { s.OnEndOfFrame(); });

    // 15. Deferred destroys.
    RunDestroys();

    // 16. Scene switches; destroys requested by the new scene's Awake calls are carried out
    // with it.
    RunSceneSwitches();
    RunDestroys();
    ForSystems([](System& s) { s.OnFrameEnd(); });

    FlushGraveyard();
    retiredSystems.clear();
    retiredIds.clear();
    if (quitRequested) Shutdown();
}

void Runtime::Impl::StartPass() {
    if (pendingStart.empty()) return;
    std::vector<Behaviour*> batch;
    // Swapped out first, so a component queued by a Start below waits for the next pass. Sorting
    // by instance id starts components in creation order.
    batch.swap(pendingStart);
    std::stable_sort(batch.begin(), batch.end(),
                     [](Behaviour* a, Behaviour* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    for (Behaviour* b : batch) {
        auto& st = b->runtimeState();
        st.pendingStart = false;
        if (!b->alive() || st.started || !st.enabledLive) continue;
        st.started = true;
        Guard(b, [b] { b->Start(); });
        if (b->alive() && b->Handles(Behaviour::kApplicationFocus)) Guard(b, [&] { b->OnApplicationFocus(focused); });
    }
}

void Runtime::Impl::RunFixedSteps() {
    fixedAccumulator += deltaTime;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The value is read
    // once, so a FixedUpdate that changes fixedDeltaTime affects the next frame.
    const double step = fixedDeltaTime;
    // With a step of zero or less the loop below would never end.
    if (step <= 0) return;
    // A tolerance so that exact multiples (0.02 * n) do not lose a step to rounding.
    while (fixedAccumulator + 1e-9 >= step) {
        fixedAccumulator -= step;
        fixedTime += step;
        ++fixedStepCounter;
        inFixedStep = true;
        // Tells Advance that this step's routine pass is still to come, so a routine started in
        // FixedUpdate or OnContacts that waits for a fixed update resumes in this same step.
        fixedBeforeRoutines = true;
        fixedUpdates.ForEach([this](Behaviour* b) {
            if (b->runtimeState().started) Guard(b, [b] { b->FixedUpdate(); });
        });
        ForSystems([step](System& s) { s.OnPhysicsStep(static_cast<float>(step)); });
        ForSystems([](System& s) { s.OnContacts(); });
        fixedBeforeRoutines = false;
        RunRoutines(1);
        inFixedStep = false;
    }
    // The tolerance can let the last step overdraw by up to 1e-9; that small debt is dropped.
    if (fixedAccumulator < 0) fixedAccumulator = 0;
}

void Runtime::Impl::RunDestroys() {
    // The index moves on only when nothing was erased. Objects that are due go through the normal
    // queue and are carried out by the loop below, in this same phase.
    for (std::size_t i = 0; i < delayedDestroys.size();) {
        if (delayedDestroys[i].due <= time) {
            if (Object* o = delayedDestroys[i].target.object()) Object::Destroy(o);
            delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy handlers may destroy more; those are carried out in this phase too.
    // Consecutive game objects are torn down together, which keeps mass destruction linear.
    for (int round = 0; round < 64 && !destroyQueue.empty(); ++round) {
        // The queue is emptied into a local batch, so requests made by handlers land in the next
        // round. What is left after 64 rounds waits for the next call.
        std::vector<RefBase> batch;
        batch.swap(destroyQueue);
        std::vector<GameObject*> trees;
        for (RefBase& r : batch) {
            Object* o = r.object();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                trees.push_back(go);
                continue;
            }
            // Keeps the order of the requests: for game objects A and B, a component C and a game
            // object D, A and B go together, then C, then D.
            DestroyTrees(trees);
            trees.clear();
            o->CarryOutDestroy();
        }
        DestroyTrees(trees);
    }
}

void Runtime::Impl::FlushGraveyard() {
    if (graveyard.empty() && !gameObjectHoles) return;
    std::erase_if(pendingStart, [](Behaviour* b) { return !b->alive(); });
    std::erase_if(routines, [](const std::shared_ptr<detail::RoutineTask>& t) { return t->finished && !t->running; });
    // Destroyed roots and children leave their lists before their memory goes.
    for (auto& [handle, scene] : scenes) Roots(scene);
    for (Transform* parent : parentsWithHoles) parent->SettleChildren();
    parentsWithHoles.clear();
    std::vector<Object*> dead;
    // Swapped out so that the loop's vector cannot change under it; whatever a destructor adds to
    // the graveyard waits for the next flush.
    dead.swap(graveyard);
    for (Object* o : dead) delete o;
    if (gameObjectHoles) {
        std::erase(gameObjects, nullptr);
        // Each object stores its own position, which shifts when the holes close: in A, null, C
        // the index of C goes from 2 to 1.
        for (std::size_t i = 0; i < gameObjects.size(); ++i) gameObjects[i]->registryIndex_ = static_cast<int>(i);
        gameObjectHoles = false;
    }
}

void Runtime::Impl::Shutdown() {
    // shuttingDown stops a callback from entering a second time, while shutDown is set only when
    // everything below is done.
    if (shutDown || shuttingDown) return;
    shuttingDown = true;
    // OnApplicationQuit to every component, then disable and destroy everything.
    for (GameObject* go : std::vector<GameObject*>(gameObjects)) {
        if (!go || !go->alive()) continue;
        for (Component* c : std::vector<Component*>(go->components())) {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (b && b->alive() && b->runtimeState().awoken && b->Handles(Behaviour::kApplicationQuit))
                Guard(b, [b] { b->OnApplicationQuit(); });
        }
    }
    quitting.Raise();
    ForSystems([](System& s) { s.OnApplicationQuit(); });

    std::vector<GameObject*> roots;
    std::vector<int> handles = loadedOrder;
    handles.push_back(keptScene);
    for (int h : handles) {
        if (auto* s = FindScene(h)) {
            roots.insert(roots.end(), s->rootSlots.begin(), s->rootSlots.end());
            s->rootSlots.clear();
            s->rootHoles = false;
        }
    }
    DestroyTrees(roots);
    DestroyEverything();
    // Comes after the teardown, so that changes made by destroy callbacks can still be saved, and
    // before the systems hear OnShutdown.
    SaveSettings();
    ForSystems([](System& s) { s.OnShutdown(); });
    shutDown = true;
}

// Repeats because teardown callbacks may make new objects. It stops once a round finds no roots
// and an empty graveyard, or after 8 rounds. Shutdown calls it, and the destructor calls it again
// for late arrivals.
void Runtime::Impl::DestroyEverything() {
    // Anything still alive: roots of any scene, templates, objects made during the teardown.
    for (int round = 0; round < 8; ++round) {
        std::vector<GameObject*> roots;
        for (auto& [handle, s] : scenes) {
            roots.insert(roots.end(), s.rootSlots.begin(), s.rootSlots.end());
            s.rootSlots.clear();
            s.rootHoles = false;
        }
        for (GameObject* go : gameObjects)
            if (go && go->alive() && !go->transform()->parent()) roots.push_back(go);
        for (GameObject* t : templates)
            if (t && t->alive() && !t->transform()->parent()) roots.push_back(t);
        // Walks a copy, since CarryOutDestroy removes the object from freeObjects.
        for (Object* o : std::vector<Object*>(freeObjects)) o->CarryOutDestroy();
        for (auto& t : routines) StopTask(*t);
        routines.clear();
        invokes.clear();
        if (roots.empty() && graveyard.empty()) break;
        DestroyTrees(roots);
        FlushGraveyard();
    }
}

} // namespace engine

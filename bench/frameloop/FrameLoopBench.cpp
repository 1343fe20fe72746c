// Cost of one frame per game object: each object has one Update component and one running
// tween. "ns_per_object" is the frame time divided by the number of objects.
//
// The variants split the cost: Update components alone, tweens alone, both.
//
// BM_UnloadManyRoots, BM_DestroyManyRoots: tearing down N root objects (unloading their scene,
// destroying each root at once), against their peer in the same run, the same N objects as
// children of one root. "ratio_to_one_tree" stays near 1 and "ns_per_object" flat from 1,000
// to 10,000 while the teardown of roots is linear.
//
// BM_DestroyManyChildren: the N children of one root destroyed one at a time, against the same
// tree destroyed through its root; the same two figures tell whether that stays linear.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace {

class Wobble : public engine::Behaviour {
public:
    float phase = 0;
    void Update() override { phase += 0.01f; }
};

enum Parts { kUpdates = 1, kTweens = 2 };

void FrameLoop(benchmark::State& state, int parts) {
    const int objects = static_cast<int>(state.range(0));
    auto clock = std::make_shared<engine::SimulatedClock>();
    engine::RuntimeOptions options;
    options.clock = clock;
    options.echoLog = false;
    engine::Runtime runtime(std::move(options));
    engine::tween::Init();
    engine::SceneManager::CreateScene("Bench");
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Object");
        if (parts & kUpdates) go->AddComponent<Wobble>();
        if (parts & kTweens)
            engine::tween::LocalMoveX(go->transform(), 5.0f, 1.0f + 0.001f * static_cast<float>(i % 100))
                .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // Past the Start pass and the tweens' start.
    for (int i = 0; i < 3; ++i) {
        clock->Advance(1.0 / 60);
        runtime.Step();
    }
    for (auto _ : state) {
        clock->Advance(1.0 / 60);
        runtime.Step();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
    engine::tween::KillAll();
}

void BM_UpdateAndTween(benchmark::State& state) { FrameLoop(state, kUpdates | kTweens); }
void BM_UpdateOnly(benchmark::State& state) { FrameLoop(state, kUpdates); }
void BM_TweenOnly(benchmark::State& state) { FrameLoop(state, kTweens); }

enum class Teardown { UnloadScene, DestroyEachRoot, DestroyEachChild };

// Builds `objects` objects with one Update component each, as roots or under one root, and
// returns the seconds their teardown takes: the frame that unloads their scene, or destroying
// each root (the one root) at once.
double TeardownSeconds(engine::Runtime& runtime, engine::SimulatedClock& clock, int objects, bool asRoots,
                       Teardown teardown) {
    const auto frame = [&] {
        clock.Advance(1.0 / 60);
        runtime.Step();
    };
    engine::SceneManager::LoadScene("Full");
    frame();
    engine::Transform* parent = asRoots ? nullptr : engine::GameObject::Create("Root")->transform();
    for (int i = 0; i < objects; ++i) engine::GameObject::Create("Object", parent)->AddComponent<Wobble>();
    frame();
    const auto start = std::chrono::steady_clock::now();
    if (teardown == Teardown::UnloadScene) {
        engine::SceneManager::LoadScene("Empty");
        frame();
    } else if (teardown == Teardown::DestroyEachChild && parent) {
        for (engine::Transform* child : std::vector<engine::Transform*>(parent->children()))
            engine::Object::DestroyImmediate(child->gameObject());
        engine::Object::DestroyImmediate(parent->gameObject());
        frame();
    } else {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            engine::Object::DestroyImmediate(root);
        frame();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Teardowns(benchmark::State& state, Teardown teardown) {
    const int objects = static_cast<int>(state.range(0));
    auto clock = std::make_shared<engine::SimulatedClock>();
    engine::RuntimeOptions options;
    options.clock = clock;
    options.echoLog = false;
    engine::Runtime runtime(std::move(options));
    engine::SceneManager::RegisterScene("Full", [](engine::Scene) {});
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
    engine::SceneManager::CreateScene("Bench");
    // The measured shape: many roots, or (one at a time) many children of one root. The peer
    // is always the one tree going at once.
    const bool eachChild = teardown == Teardown::DestroyEachChild;
    const Teardown peer = eachChild ? Teardown::DestroyEachRoot : teardown;
    double roots = 0, tree = 0;
    for (auto _ : state) {
        const double seconds = TeardownSeconds(runtime, *clock, objects, !eachChild, teardown);
        state.SetIterationTime(seconds);
        roots += seconds;
        tree += TeardownSeconds(runtime, *clock, objects, false, peer);
    }
    state.counters["ratio_to_one_tree"] = tree > 0 ? roots / tree : 0;
    state.counters["ns_per_object"] = roots * 1e9 / static_cast<double>(state.iterations()) / objects;
}

void BM_UnloadManyRoots(benchmark::State& state) { Teardowns(state, Teardown::UnloadScene); }
void BM_DestroyManyRoots(benchmark::State& state) { Teardowns(state, Teardown::DestroyEachRoot); }
void BM_DestroyManyChildren(benchmark::State& state) { Teardowns(state, Teardown::DestroyEachChild); }

BENCHMARK(BM_UnloadManyRoots)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyManyRoots)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyManyChildren)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_UpdateAndTween)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

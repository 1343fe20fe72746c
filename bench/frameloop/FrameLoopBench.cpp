// Cost of one frame per game object: each object has one Update component and one running
// tween. "ns_per_object" is the frame time divided by the number of objects.
//
// The variants split the cost: Update components alone, tweens alone, both.

#include <benchmark/benchmark.h>

#include <memory>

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

BENCHMARK(BM_UpdateAndTween)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

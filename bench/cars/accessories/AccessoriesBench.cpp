// One track frame of the cars that carry accessories (a monkey on a sprung wheel, a siren, road
// dust, a caterpillar band, a rocket with its flame animator, a balloon on a rope), driving on a
// road (physics step, behaviours, tweens, animators; no drawing), beside the same frame of a car
// without any. "ratio_to_bare" is the dressed frame over the bare one, "ratio_to_budget" the
// dressed frame over 1 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/games/cars/CarsTemplates.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderModule.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"

namespace {

using engine::GameObject;
namespace content = playroom::content::cars_content;

struct Road {
    std::shared_ptr<engine::SimulatedClock> clock = std::make_shared<engine::SimulatedClock>();
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<engine::Rigidbody2D*> bodies;

    explicit Road(const std::vector<std::string>& carKeys) {
        engine::RuntimeOptions options;
        options.clock = clock;
        options.echoLog = false;
        runtime = std::make_unique<engine::Runtime>(std::move(options));
        engine::InstallRenderModule(*runtime);  // animators advance with it; nothing is drawn
        engine::LayerMask::SetLayerName(content::kCarsLayer, "Cars");
        engine::LayerMask::SetLayerName(content::kRoadLayer, "Road");
        engine::SceneManager::RegisterScene("City_City", [this, carKeys](engine::Scene) { Build(carKeys); });
        engine::SceneManager::LoadScene("City_City");
        for (int i = 0; i < 30; ++i) Frame();
        cars::core::CarScenesManager::onTrackLoaded.Raise();  // the accessories come alive
        for (int i = 0; i < 30; ++i) Frame();
    }

    void Build(const std::vector<std::string>& carKeys) {
        GameObject* road = GameObject::Create("Road");
        road->tag = "Road";
        road->layer = content::kRoadLayer;
        road->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-50, 0}, {400, 0}});
        float z = 0;
        for (const std::string& key : carKeys) {
            GameObject* car = content::BuildCar(key, "car_red", false);
            car->transform()->SetPosition({0, 1.2f, z});
            z += 1;
            bodies.push_back(car->GetComponent<engine::Rigidbody2D>());
        }
    }

    void Frame() {
        clock->Advance(1.0f / 60);
        runtime->Step();
    }
};

double RunFrames(benchmark::State& state, const std::vector<std::string>& carKeys) {
    Road road(carKeys);
    double total = 0;
    for (auto _ : state) {
        for (engine::Rigidbody2D* body : road.bodies) {
            body->SetVelocity({20, body->velocity().y});
            if (body->transform()->position().x > 300) body->transform()->SetPosition({0, 1.6f, 0});
        }
        const auto start = std::chrono::steady_clock::now();
        road.Frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
}

double bareFrame = 0;

// Two cars either way, so that only the accessories differ.
void BM_BareCarsFrame(benchmark::State& state) { bareFrame = RunFrames(state, {"01_Red", "03_Green"}); }

void BM_DressedCarsFrame(benchmark::State& state) {
    const double dressed = RunFrames(state, {"02_Blue", "04_Yellow"});
    state.counters["ratio_to_budget"] = dressed / 0.001;
    state.counters["ratio_to_bare"] = bareFrame > 0 ? dressed / bareFrame : 0;
}

BENCHMARK(BM_BareCarsFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_DressedCarsFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

// One frame of the winter track: a sleigh driving on a snowy road with runner trails growing
// behind its runners, one Santa following it and two flying on their own (physics step,
// behaviours, routines, tweens, animators, trail sampling; no drawing), beside the same car's
// frame on a bare road. "ratio_to_bare" is the winter frame over the bare one,
// "ratio_to_budget" the winter frame over 1 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "content/games/cars/CarsTemplates.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TrailRenderer.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/race/CarWheelSleighActivator.h"
#include "src/cars/race/SleighTrack.h"
#include "src/cars/track/Followers.h"
#include "src/cars/track/SantaController.h"

namespace {

using engine::GameObject;
namespace content = playroom::content::cars_content;

// A minimal controller: one layer holding a single looping state, plus a trigger and an integer
// parameter. Build makes one and hands it to the three Santas.
engine::AnimatorController* SantaAnimations() {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    engine::AnimatorControllerParameter tap, tapId;
    tap.name = "Tap";
    tap.type = engine::AnimatorControllerParameterType::Trigger;
    tapId.name = "IdTap";
    tapId.type = engine::AnimatorControllerParameterType::Int;
    controller->parameters = {tap, tapId};
    engine::AnimatorControllerLayer layer;
    engine::AnimatorState fly;
    fly.name = "Fly";
    fly.loop = true;
    layer.states = {fly};
    controller->layers.push_back(layer);
    return controller;
}

// Owns one simulated world, bare or winter. The constructor carries it to a running state, so the
// first timed Drive meets a moving car and, in winter, Santas that are already enabled.
struct Ride {
    std::shared_ptr<engine::SimulatedClock> clock = std::make_shared<engine::SimulatedClock>();
    std::unique_ptr<engine::Runtime> runtime;
    engine::Rigidbody2D* body = nullptr;
    std::vector<cars::track::SantaController*> santas;

    explicit Ride(bool winter) {
        engine::RuntimeOptions options;
        options.clock = clock;
        options.echoLog = false;
        runtime = std::make_unique<engine::Runtime>(std::move(options));
        engine::InstallRenderModule(*runtime); // animators advance and trails sample; no camera draws
        // Named before the scene loads, because Build puts the road on its layer by number and
        // lookups by name must agree with that.
        engine::LayerMask::SetLayerName(content::kCarsLayer, "Cars");
        engine::LayerMask::SetLayerName(content::kRoadLayer, "Road");
        // Has to come before LoadScene, so the trails are installed by the time Build creates the
        // sleigh.
        if (winter) cars::race::InstallSleighTrails();
        const char* scene = winter ? "City_Christmas" : "City_City";
        engine::SceneManager::RegisterScene(scene, [this, winter](engine::Scene) { Build(winter); });
        engine::SceneManager::LoadScene(scene);
        for (int i = 0; i < 30; ++i) Frame();
        // Raised after 30 settling frames, when the scene and its listeners exist. One more frame
        // then runs before the Santas are enabled.
        cars::core::CarScenesManager::onTrackLoaded.Raise();
        body->SetVelocity({8, 0});
        Frame();
        for (cars::track::SantaController* santa : santas) santa->EnableSanta();
        // One simulated second of driving, about 8 units, gives the trails and the Santas time to
        // get going before anything is counted or timed.
        for (int i = 0; i < 60; ++i) Drive();
    }
    // sleighTrails is static and outlives this object. Without the reset, a bare ride built after
    // a winter one would inherit it.
    ~Ride() { cars::core::CarWheel::sleighTrails = {}; }

    void Build(bool winter) {
        // Gentle snowy bumps, so runners lift off and land now and then.
        std::vector<engine::Vector2> road;
        // 226 points, 2 units apart. The wave repeats about every 21 units (2π / 0.3) and swings
        // 0.4 up and down, so roughly ten points shape one bump.
        for (float x = -50; x <= 400; x += 2) road.emplace_back(x, 0.4f * std::sin(x * 0.3f));
        GameObject* ground = GameObject::Create("Road");
        ground->tag = "Road";
        ground->layer = content::kRoadLayer;
        ground->AddComponent<engine::EdgeCollider2D>()->SetPoints(road);

        GameObject* car = content::BuildCar("01_Crystal", "sleigh_crystal", false);
        // The road's height at x = 0 is 0, so the car starts 1.4 above the surface. Drive returns
        // it to the same spot.
        car->transform()->SetPosition({0, 1.4f, 0});
        body = car->GetComponent<engine::Rigidbody2D>();
        // Both variants share the bumpy road and the car, so the ratio shows what the winter
        // additions cost.
        if (!winter) return;

        GameObject* point = GameObject::Create("FollowPoint");
        auto* follow = point->AddComponent<cars::track::FollowPoint>();
        GameObject* place = GameObject::Create("SantaPlace", point->transform());
        // The place to fly to is a child of the follow point, offset 2.5 forward and 4.5 up, so it
        // moves along with its parent.
        place->transform()->SetLocalPosition({2.5f, 4.5f, 1});
        follow->followPoint = place->transform();
        engine::AnimatorController* animations = SantaAnimations();
        for (int i = 0; i < 3; ++i) {
            GameObject* santa = GameObject::Create("Santa");
            // The Santas start at x = -10, -15 and -20, behind the car and 5 units apart, so their
            // 3-unit-wide areas do not overlap.
            santa->transform()->SetPosition({-10.0f - 5.0f * static_cast<float>(i), 7, 1});
            auto* area = santa->AddComponent<engine::BoxCollider2D>();
            area->SetSize({3, 2});
            area->SetIsTrigger(true);
            santa->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(animations);
            auto* controller = santa->AddComponent<cars::track::SantaController>();
            controller->speed = 4;
            santas.push_back(controller);
        }
    }

    void Frame() {
        clock->Advance(1.0f / 60);
        runtime->Step();
    }

    // Keeps the car going and brings it back before the road ends.
    void Drive() {
        // Renews the forward speed but keeps the vertical one, so the bumps can still throw the
        // car up and gravity can bring it down.
        body->SetVelocity({8, body->velocity().y});
        Frame();
        engine::Transform* car = body->transform();
        // The road ends at x = 400, so the jump back at 300 leaves 100 units to spare.
        if (car->position().x > 300) car->SetPosition({0, 1.4f, 0});
    }
};

double RunFrames(benchmark::State& state, bool winter) {
    Ride ride(winter);
    // What the frame carries, so a broken wiring shows in the figures instead of a cheap frame.
    auto count = [&state, &ride] {
        int points = 0;
        for (const engine::TrailRenderer* trail : engine::FindObjectsOfType<engine::TrailRenderer>()) points += trail->positionCount();
        int following = 0;
        // The vector is filled in winter alone, so a bare ride reports 0 here.
        for (const cars::track::SantaController* santa : ride.santas) following += santa->IsFollowing() ? 1 : 0;
        state.counters["trail_points"] = points;
        state.counters["santas_following"] = following;
        state.counters["tracks"] = static_cast<double>(engine::FindObjectsOfType<cars::race::SleighTrack>().size());
    };
    // Taken once, after the warm-up and before the timed loop, so the counters describe the state
    // at the start of timing and the searches cost the frames nothing.
    count();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The velocity reset and the check for the road's end fall inside the timed span here,
        // equally for both variants.
        ride.Drive();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
}

// Set by the bare run and read by the winter one; 0 means the bare run was filtered out, and the
// ratio is then 0 as well.
double bareFrame = 0;

void BM_BareRoadFrame(benchmark::State& state) { bareFrame = RunFrames(state, false); }

void BM_WinterTrackFrame(benchmark::State& state) {
    const double winter = RunFrames(state, true);
    // Mean seconds over 0.001 s: a frame of 0.5 ms gives 0.5.
    state.counters["ratio_to_budget"] = winter / 0.001;
    state.counters["ratio_to_bare"] = bareFrame > 0 ? winter / bareFrame : 0;
}

// The bare run is registered first so that its mean is ready when the winter run divides by it.
BENCHMARK(BM_BareRoadFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_WinterTrackFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

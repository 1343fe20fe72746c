// One frame of a busy track: a car driving through every family of track props, obstacles,
// goo strands and pickups laid out around it (physics step, behaviours, tweens; no drawing),
// beside the same frame on a bare road. "ratio_to_budget" is the busy frame over 1.5 ms,
// "ratio_to_bare" the busy frame over the bare one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/track/CakeSplash.h"
#include "src/cars/track/ContactProps.h"
#include "src/cars/track/GooSegment.h"
#include "src/cars/track/GooSlowdownCar.h"
#include "src/cars/track/LeavesAndSplashes.h"
#include "src/cars/track/MovingScenery.h"
#include "src/cars/track/RoughRoad.h"
#include "src/cars/track/SpeedUps.h"
#include "src/cars/track/StarOnRoad.h"
#include "src/cars/track/Trampline.h"

namespace {

using engine::GameObject;

// Base for the box-shaped props. The object comes back already active, so components a caller adds
// land on a live object unless it is switched off first, as the star is. The collider is a
// trigger, so the car passes through and raises contacts instead of being stopped.
GameObject* Trigger(const char* name, float x, float y) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition({x, y, 0});
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->SetSize({1, 1});
    box->SetIsTrigger(true);
    return o;
}

// Owns one simulated world. body stays null until Build has run, and RunFrames uses it without a
// check, so the scene has to be filled by the time the constructor returns.
struct Track {
    std::shared_ptr<engine::SimulatedClock> clock = std::make_shared<engine::SimulatedClock>();
    std::unique_ptr<engine::Runtime> runtime;
    engine::Rigidbody2D* body = nullptr;

    explicit Track(bool props) {
        engine::RuntimeOptions options;
        options.clock = clock;
        options.echoLog = false;
        runtime = std::make_unique<engine::Runtime>(std::move(options));
        // The lambda keeps this, and Build writes body through it, so the Track has to stay at the
        // same address while the scene can still be built.
        engine::SceneManager::RegisterScene("Track", [this, props](engine::Scene) { Build(props); });
        engine::SceneManager::LoadScene("Track");
        // Half a simulated second (30 / 60) passes before timing starts, so loading and the car's
        // first contact with the road stay out of the figures.
        for (int i = 0; i < 30; ++i) Frame();
    }

    // Road and car are identical in both variants; the props come after them, so the difference
    // between the two benchmarks is what the props add.
    void Build(bool props) {
        GameObject* road = GameObject::Create("Road");
        road->tag = "Road";
        road->layer = engine::LayerMask::NameToLayer("Road");
        // Flat road at y = 0. RunFrames sends the car back once it passes x = 200, which leaves 50
        // units of road in reserve.
        road->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-50, 0}, {250, 0}});

        GameObject* car = GameObject::Create("Car");
        // The car stays inactive until its wheels and joints are wired, so its behaviours first
        // become active on a complete car.
        car->SetActive(false);
        car->tag = "Car";
        car->layer = engine::LayerMask::NameToLayer("Cars");
        // The wheels hang 0.7 below the body, so their centres start at 1.1 - 0.7 = 0.4, exactly
        // their radius: they begin touching the road, neither sunk into it nor dropping onto it.
        car->transform()->SetPosition({0, 1.1f, 0});
        car->AddComponent<engine::BoxCollider2D>()->SetSize({3, 0.6f});
        body = car->AddComponent<engine::Rigidbody2D>();
        body->SetMass(4);
        auto* drive = car->AddComponent<cars::core::CarWheel>();
        // Front first, then rear, which fixes their order in drive->wheels. The sign of x also
        // picks the name.
        for (const float x : {1.1f, -1.1f}) {
            GameObject* w = GameObject::Create(x > 0 ? "FrontWheel" : "RearWheel", car->transform());
            w->layer = car->layer;
            w->transform()->SetLocalPosition({x, -0.7f, 0});
            w->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
            w->AddComponent<engine::Rigidbody2D>()->SetMass(0.5f);
            auto* joint = car->AddComponent<engine::WheelJoint2D>();
            joint->SetConnectedBody(w->GetComponent<engine::Rigidbody2D>());
            // Same offset as the wheel's local position, so the joint holds the wheel at its
            // centre.
            joint->SetAnchor({x, -0.7f});
            // Speed comes from the velocity RunFrames sets before a frame, so the joints must not
            // drive the wheels as well.
            joint->SetUseMotor(false);
            drive->wheels.emplace_back(joint);
        }
        car->AddComponent<cars::core::CarView>();
        car->SetActive(true);
        if (!props) return;

        // Every 4 units along 200: one member of each family in turn, each with its
        // animator, particles or line as the content gives them.
        for (int i = 0; i < 50; ++i) {
            // Runs from x = 4 (i = 0) to x = 200 (i = 49), the stretch the car covers before it is
            // sent back. Fifty props over eight families give the first two families seven members
            // and the other six families six.
            const float x = 4.0f + 4.0f * static_cast<float>(i);
            switch (i % 8) {
            case 0: Trigger("SpeedUp", x, 0.5f)->AddComponent<cars::track::SpeedUps>()->force = 50; break;
            case 1: {
                GameObject* pad = Trigger("Pad", x, 0.3f);
                pad->AddComponent<engine::Animator>();
                pad->AddComponent<cars::track::Trampline>()->force = 5;
                break;
            }
            case 2: {
                GameObject* cake = Trigger("Cake", x, 0.5f);
                cake->AddComponent<engine::Animator>();
                cake->AddComponent<cars::track::CakeSplash>();
                break;
            }
            case 3: {
                GameObject* star = Trigger("Star", x, 2);
                // Switched off while its picture, particles and canMove are filled in, so the
                // behaviour does not become active with those fields unset.
                star->SetActive(false);
                auto* s = star->AddComponent<cars::track::StarOnRoad>();
                s->star = GameObject::Create("Picture", star->transform());
                s->particle = GameObject::Create("Burst", star->transform())->AddComponent<engine::ParticleSystem>();
                s->canMove = true;
                star->SetActive(true);
                break;
            }
            case 4: {
                GameObject* water = Trigger("Water", x, 0.3f);
                auto* w = water->AddComponent<cars::track::WaterParticles>();
                w->splash = GameObject::Create("Splash", water->transform())->AddComponent<engine::ParticleSystem>();
                // Shares the trigger box with WaterParticles, so one pass of the car reaches two
                // behaviours.
                water->AddComponent<cars::track::OffRoad>()->forceDown = -5;
                break;
            }
            case 5: {
                GameObject* flags = Trigger("Flags", x, 1);
                flags->AddComponent<engine::Animator>();
                flags->AddComponent<cars::track::CurveFlags>();
                flags->AddComponent<cars::track::AnimationObjectOnDetect>();
                break;
            }
            case 6: {
                // Built without Trigger: the colliders sit on the two child ends. Those are 0.5
                // apart with radius 0.2, so the circles leave a gap of 0.1 between them.
                GameObject* strand = GameObject::Create("Goo");
                strand->SetActive(false);
                strand->transform()->SetPosition({x, 0.3f, 0});
                auto* segment = strand->AddComponent<cars::track::GooSegment>();
                for (int end = 0; end < 2; ++end) {
                    GameObject* e = GameObject::Create(end ? "End" : "Start", strand->transform());
                    e->transform()->SetLocalPosition({end * 0.5f, 0, 0});
                    auto* c = e->AddComponent<engine::CircleCollider2D>();
                    c->SetRadius(0.2f);
                    c->SetIsTrigger(true);
                    auto* stick = e->AddComponent<cars::track::GooStickTrigger>();
                    // The far end starts active and the near one inactive.
                    stick->_isActive = end == 1;
                    stick->_targetStickObject = cars::track::StickToObjects::FrontWheel;
                    (end ? segment->_endStickTrigger : segment->_startStickTrigger) = stick;
                }
                segment->_normalCurve = engine::AnimationCurve{{0, 1}, {0.5f, 1}, {1, 1}};
                // Dips to 0.2 halfway along, where the normal curve stays at 1 from end to end.
                segment->_stretchedCurve = engine::AnimationCurve{{0, 1}, {0.5f, 0.2f}, {1, 1}};
                strand->AddComponent<cars::track::GooSlowdownCar>()->slowDownMultiplier = 1;
                strand->SetActive(true);
                break;
            }
            // Remainder 7, so clouds stand at x = 32, 64 and so on up to 192. They get no collider
            // here, and they need the car's transform, so the car has to exist before this loop.
            default: {
                GameObject* cloud = GameObject::Create("Cloud");
                cloud->transform()->SetPosition({x, 15, 5});
                auto* c = cloud->AddComponent<cars::track::Cloud>();
                c->Initialize(car->transform(), 100, -1);
                cloud->AddComponent<cars::track::AnimationChinaLightern>();
                break;
            }
            }
        }
    }

    // The clock moves before the step, so the step sees the new time. A frame is 1/60 s of
    // simulated time however long the host takes over it.
    void Frame() {
        clock->Advance(1.0f / 60);
        runtime->Step();
    }
};

double RunFrames(benchmark::State& state, bool props) {
    Track track(props);
    double total = 0;
    for (auto _ : state) {
        // Forward speed is renewed outside the timed span, while the vertical part is kept so that
        // gravity and bounces carry on. At 8 units per second the car moves about 0.13 units a
        // frame and meets a new prop roughly every 30 frames.
        track.body->SetVelocity({8, track.body->velocity().y});
        const auto start = std::chrono::steady_clock::now();
        track.Frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        engine::Transform* car = cars::core::CarWheel::instance->transform();
        // Starts another lap after the clock has been read. The car is put 0.5 higher than its
        // first position and drops back onto the road.
        if (car->position().x > 200) car->SetPosition({0, 1.6f, 0});
    }
    // Mean seconds per frame; zero iterations give 0 instead of a division by zero.
    return state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
}

// Carries the bare result to the busy benchmark. It stays 0 when a filter leaves the bare run out,
// and the ratio is then reported as 0.
double bareFrame = 0;

void BM_BareRoadFrame(benchmark::State& state) { bareFrame = RunFrames(state, false); }

void BM_BusyTrackFrame(benchmark::State& state) {
    const double busy = RunFrames(state, true);
    // Mean seconds over 0.0015 s, so a 3 ms frame gives 2.0 and values below 1 are within budget.
    state.counters["ratio_to_budget"] = busy / 0.0015;
    state.counters["ratio_to_bare"] = bareFrame > 0 ? busy / bareFrame : 0;
}

// Registered first because the busy run reads bareFrame. Manual time makes the library use the
// seconds passed to SetIterationTime, which leaves out the velocity reset and the lap jump.
BENCHMARK(BM_BareRoadFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_BusyTrackFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

// One step of the race scene's physics: a car (body and two wheels on wheel joints) driving
// over a 200-segment chain terrain among 100 loose boxes, at 0.01 s steps.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace {

using namespace engine;

// With 2-unit segments the road spans x from 0 to 400.
constexpr int kSegments = 200;
constexpr float kSegmentLength = 2.0f;
constexpr int kBoxes = 100;
constexpr float kStep = 0.01f;

// The amplitudes add up to 2, so heights stay between -2 and 2. The road, the car and the boxes
// all take their height from here.
float TerrainHeight(float x) { return 1.5f * std::sin(x * 0.15f) + 0.5f * std::sin(x * 0.53f); }

GameObject* At(const char* name, Vector2 p) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(Vector3(p.x, p.y, 0));
    return go;
}

// Puts the whole car at rest at x. Body and wheels move together, with offsets equal to the joint
// anchors, so the joints are not stretched by the jump; this relies on the rotation being reset to
// 0.
void PlaceCar(Rigidbody2D* car, Rigidbody2D* const wheels[2], float x) {
    // At x = 10 the terrain is about 1.08 high, so the body starts near 3.08 and drops onto its
    // wheels.
    float y = TerrainHeight(x) + 2;
    car->SetPosition({x, y});
    car->SetRotation(0);
    car->SetVelocity({0, 0});
    car->SetAngularVelocity(0);
    const float offsets[2] = {1.1f, -1.1f};
    for (int i = 0; i < 2; ++i) {
        wheels[i]->SetPosition({x + offsets[i], y - 0.7f});
        wheels[i]->SetVelocity({0, 0});
        wheels[i]->SetAngularVelocity(0);
    }
}

void BM_CarOnTerrainStep(benchmark::State& state) {
    RuntimeOptions options;
    options.clock = std::make_shared<SimulatedClock>();
    options.echoLog = false;
    // Never stepped: the bench calls Physics2D::Simulate directly, so only physics is timed.
    Runtime runtime(std::move(options));
    SceneManager::CreateScene("Track");

    std::vector<Vector2> road;
    // Inclusive, because 200 segments need 201 points.
    for (int i = 0; i <= kSegments; ++i) {
        float x = i * kSegmentLength;
        road.emplace_back(x, TerrainHeight(x));
    }
    At("Road", {0, 0})->AddComponent<EdgeCollider2D>()->SetPoints(road);

    GameObject* carObject = At("Car", {10, 0});
    carObject->AddComponent<BoxCollider2D>()->SetSize({3, 0.6f});
    auto* car = carObject->AddComponent<Rigidbody2D>();
    car->SetMass(4);
    Rigidbody2D* wheels[2];
    // Must match the offsets in PlaceCar.
    const float offsets[2] = {1.1f, -1.1f};
    for (int i = 0; i < 2; ++i) {
        GameObject* w = At(i == 0 ? "FrontWheel" : "RearWheel", {10 + offsets[i], -0.7f});
        w->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
        wheels[i] = w->AddComponent<Rigidbody2D>();
        wheels[i]->SetMass(0.5f);
        auto* joint = carObject->AddComponent<WheelJoint2D>();
        joint->SetConnectedBody(wheels[i]);
        joint->SetAnchor({offsets[i], -0.7f});
        joint->SetSuspension({0.7f, 4.0f, 90.0f});
        // The motor has to drive the car towards larger x, since the timed loop checks only that
        // end of the road.
        joint->SetMotor({-1000, 2000});
        joint->SetUseMotor(true);
    }
    // The parts were created around y = 0, below the road surface at x = 10, so they are lifted
    // before the first step.
    PlaceCar(car, wheels, 10);

    // Arg 1 keeps every box awake (the worst case); 0 lets resting boxes sleep as in play.
    const bool neverSleep = state.range(0) != 0;
    std::vector<Rigidbody2D*> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        // Two layers of 50 boxes share the same x positions, from 20 to 377.7, the second layer
        // 1.5 higher. Box 73 is in the upper layer at x = 187.9.
        float x = 20 + (i % 50) * 7.3f;
        float y = TerrainHeight(x) + 1 + (i / 50) * 1.5f;
        GameObject* box = At("Box", {x, y});
        box->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
        auto* rb = box->AddComponent<Rigidbody2D>();
        if (neverSleep) rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
        boxes.push_back(rb);
    }
    for (int i = 0; i < 100; ++i) Physics2D::Simulate(kStep); // let the boxes land

    // 380, which is 20 short of the end of the road.
    const float end = kSegments * kSegmentLength - 20;
    for (auto _ : state) {
        Physics2D::Simulate(kStep);
        // Sends the car back to the start before it can run off the road, however many iterations
        // are run.
        if (car->position().x > end) PlaceCar(car, wheels, 10);
    }
    // Counted once after the last step, so this is a final state and not an average; the same goes
    // for the speed.
    int awake = 0;
    for (Rigidbody2D* rb : boxes) awake += rb->IsAwake() ? 1 : 0;
    state.counters["awake_boxes"] = awake;
    state.counters["car_speed"] = car->velocity().magnitude();
}

} // namespace

// Time per iteration is the time of one step.
BENCHMARK(BM_CarOnTerrainStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

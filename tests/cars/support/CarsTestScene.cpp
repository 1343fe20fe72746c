/*
 * Builds the world the car tests share: a fixed screen size, named layers, managers that survive
 * scene loads, and helpers for scenes, roads and cars. The constructor registers layers and the
 * content label before the helpers look them up. A test that needs a scene registers it with a
 * build function and then loads it through the scene manager, which runs that function. Roads and
 * cars can also be made directly in the current scene.
 */
#include "tests/cars/support/CarsTestScene.h"

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Camera.h"
#include "src/cars/core/CarSounds.h"
#include "src/cars/core/ResourcesManager.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace cars::test {

using engine::GameObject;

CarsTest::CarsTest() {
    // Tests turn screen halves and world points into pixels, so the size is fixed here and not
    // left to the machine.
    engine::Screen::info().width = 1280;
    engine::Screen::info().height = 720;
    engine::LayerMask::SetLayerName(8, "Cars");
    engine::LayerMask::SetLayerName(9, "Road");
    engine::Content::RegisterLabel("cars_test", false);
    GameObject* host = GameObject::Create("Global");
    scenes = host->AddComponent<GlobalSceneManager>();
    GameObject* managers = GameObject::Create("CarManagers");
    managers->tag = "Managers";
    carScenes = managers->AddComponent<core::CarScenesManager>();
    carManager = managers->AddComponent<core::CarManager>();
    engine::DontDestroyOnLoad(host);
    engine::DontDestroyOnLoad(managers);
    StepFrame();
}

// The cars statics belong to the runtime, and the kept instances read empty once it is gone.
CarsTest::~CarsTest() = default;

void CarsTest::AddScene(const std::string& name, std::function<void()> build) {
    // The build function is copied into the callback, since the load happens after this call has
    // returned. An empty one is skipped, because calling it would throw, and gives an empty scene.
    engine::Content::RegisterScene(name, "cars_test", [build](engine::Scene) {
        if (build) build();
    });
}

void CarsTest::LoadThroughCars(const std::string& name, float delay) {
    carScenes->LoadScene(name, delay);
    // Waiting ends after ten frames without reporting a failure, so callers notice a load that did
    // not complete through their own checks.
    for (int i = 0; i < 10 && engine::SceneManager::GetActiveScene().name() != name; ++i) StepFrame();
    StepFrames(2);
}

GameObject* CarsTest::MakeRoad(float x0, float x1, float y) {
    GameObject* road = GameObject::Create("Road");
    road->tag = "Road";
    road->layer = engine::LayerMask::NameToLayer("Road");
    road->AddComponent<engine::EdgeCollider2D>()->SetPoints({{x0, y}, {x1, y}});
    return road;
}

GameObject* CarsTest::MakeCar(engine::Vector2 at, bool withSounds) {
    GameObject* car = GameObject::Create("TestCar");
    // The car is assembled while inactive, so when it is switched on at the end its components
    // find the wheel list already filled.
    car->SetActive(false);
    car->tag = "Car";
    car->layer = engine::LayerMask::NameToLayer("Cars");
    // The wheels hang 0.7 below the body with a radius of 0.4, so raising it by 1.1 puts their
    // undersides exactly at the given height.
    car->transform()->SetPosition({at.x, at.y + 1.1f, 0});
    car->AddComponent<engine::BoxCollider2D>()->SetSize({3, 0.6f});
    auto* body = car->AddComponent<engine::Rigidbody2D>();
    body->SetMass(4);
    auto* wheel = car->AddComponent<core::CarWheel>();
    for (int i = 0; i < 2; ++i) {
        // The front wheel is made first, so index 0 of the wheel list is the front one.
        const float x = i == 0 ? 1.1f : -1.1f;
        GameObject* w = GameObject::Create(i == 0 ? "FrontWheel" : "RearWheel", car->transform());
        w->layer = car->layer;
        w->transform()->SetLocalPosition({x, -0.7f, 0});
        w->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
        w->AddComponent<engine::Rigidbody2D>()->SetMass(0.5f);
        auto* joint = car->AddComponent<engine::WheelJoint2D>();
        joint->SetConnectedBody(w->GetComponent<engine::Rigidbody2D>());
        // The anchor matches the wheel's local position, so the joint starts with its two ends
        // together and does not jerk the wheel.
        joint->SetAnchor({x, -0.7f});
        joint->SetSuspension({0.7f, 4.0f, 90.0f});
        joint->SetUseMotor(false);
        wheel->wheels.emplace_back(joint);
    }
    GameObject::Create("Hero", car->transform());
    car->AddComponent<core::CarView>();
    if (withSounds) car->AddComponent<core::CarSounds>();
    car->SetActive(true);
    return car;
}

} // namespace cars::test

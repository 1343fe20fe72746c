#include "content/games/cars/CarsTemplates.h"

#include <memory>

#include "content/games/cars/CarsContent.h"
#include "content/kit/Art.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "src/cars/core/CarManager.h"
#include "src/cars/core/CarMovementSimulator.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarSounds.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/core/ResourcesManager.h"
#include "src/cars/race/FinishFireworks2.h"

namespace playroom::content::cars_content {

using engine::GameObject;

engine::Sprite* CarsSprite(const std::string& name) { return engine::Content::LoadAssetNow<engine::Sprite>("cars/" + name); }

namespace {

GameObject* NewObject(const std::string& name, engine::Transform* parent, bool asTemplate) {
    if (!parent && asTemplate) return GameObject::CreateTemplate(name);
    return GameObject::Create(name, parent);
}

engine::AnimatorController* DriverController() {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    using P = engine::AnimatorControllerParameterType;
    for (const char* b : {"Speed", "SpeedRear", "HighSpeed", "StopExit"}) controller->parameters.push_back({b, P::Bool});
    for (const char* i : {"SpeedId", "Final"}) controller->parameters.push_back({i, P::Int});
    engine::AnimatorControllerLayer layer;
    layer.defaultState = "Idle";
    auto state = [](const char* name, const char* tag, float length, bool loop) {
        engine::AnimatorState st;
        st.name = name;
        st.tag = tag;
        st.length = length;
        st.loop = loop;
        return st;
    };
    auto toIdle = [](const char* from) {
        engine::AnimatorTransition t;
        t.from = from;
        t.to = "Idle";
        t.hasExitTime = true;
        t.exitTime = 1.0f;
        return t;
    };
    layer.states.push_back(state("Idle", "Idle", 1, true));
    for (const char* s : {"Hello", "Stun", "StopEnter", "Whistles", "Yawns", "Scary1", "Scary2", "BadRoad", "Cake",
                          "Sneeze", "Cough", "Wow", "Smile", "BreathShort"}) {
        layer.states.push_back(state(s, "", 1.0f, false));
        layer.transitions.push_back(toIdle(s));
    }
    // The finale: the driver's jump asks for the finish photo as it lands.
    engine::AnimatorState jump = state("JumpOut", "", 2.5f, false);
    engine::AnimationEvent photo;
    photo.time = 2.3f;
    photo.functionName = "TakeHeroPhoto";
    jump.events.push_back(photo);
    layer.states.push_back(jump);
    controller->layers.push_back(layer);
    return controller;
}

} // namespace

GameObject* BuildCar(const std::string& key, const std::string& sprite, bool asTemplate) {
    GameObject* car = NewObject(key, nullptr, asTemplate);
    car->SetActive(false);
    car->tag = "Car";
    car->layer = kCarsLayer;
    auto* renderer = car->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(CarsSprite(sprite));
    renderer->sortingOrder = 5;
    // The authored outline of the body (the garage's collider follows the painted sprite instead).
    car->AddComponent<engine::PolygonCollider2D>()->SetPoints(
        {{-1.45f, -0.45f}, {1.45f, -0.45f}, {1.45f, 0.1f}, {0.7f, 0.2f}, {0.45f, 0.62f}, {-0.6f, 0.62f}, {-0.8f, 0.2f},
         {-1.45f, 0.1f}});
    car->AddComponent<engine::Rigidbody2D>()->SetMass(4);
    auto* wheel = car->AddComponent<cars::core::CarWheel>();
    wheel->driveUnit = cars::core::DriveUnit::AllWheelDrive;
    wheel->maxSpeed = 1400;
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? 0.95f : -0.95f;
        GameObject* w = GameObject::Create(i == 0 ? "FrontWheel" : "RearWheel", car->transform());
        w->layer = kCarsLayer;
        w->transform()->SetLocalPosition({x, -0.55f, -0.01f});
        auto* wheelRenderer = w->AddComponent<engine::SpriteRenderer>();
        wheelRenderer->SetSprite(CarsSprite("wheel"));
        wheelRenderer->sortingOrder = 6;
        w->AddComponent<engine::CircleCollider2D>()->SetRadius(0.38f);
        w->AddComponent<engine::Rigidbody2D>()->SetMass(0.5f);
        auto* joint = car->AddComponent<engine::WheelJoint2D>();
        joint->SetConnectedBody(w->GetComponent<engine::Rigidbody2D>());
        joint->SetAnchor({x, -0.55f});
        joint->SetSuspension({0.7f, 5.0f, 90.0f});
        joint->SetUseMotor(false);
        wheel->wheels.emplace_back(joint);
    }
    GameObject* seat = GameObject::Create("Hero", car->transform());
    seat->transform()->SetLocalPosition({-0.15f, 0.55f, 0.01f});
    auto* view = car->AddComponent<cars::core::CarView>();
    view->carKey = key;
    view->anchorX = 445;
    view->anchorY = 40;
    auto* sounds = car->AddComponent<cars::core::CarSounds>();
    sounds->startEngine = Art::Clip("sounds/whoosh");
    sounds->acceleration = Art::Clip("sounds/pop");
    sounds->engineVol = 0.2f;
    auto* simulator = car->AddComponent<cars::core::CarMovementSimulator>();
    simulator->SetEnabled(true);
    car->SetActive(true);
    return car;
}

GameObject* BuildDriver(const std::string& game) {
    GameObject* driver = GameObject::CreateTemplate("Hero" + game);
    auto* renderer = driver->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(CarsSprite("driver_" + game));
    renderer->sortingOrder = 4;
    driver->transform()->SetLocalScale({0.75f, 0.75f, 1});
    driver->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(DriverController());
    driver->AddComponent<cars::core::HeroAnimation>();
    driver->AddComponent<cars::race::TakePhoto>();
    return driver;
}

GameObject* ManagersTemplate() {
    GameObject* managers = GameObject::CreateTemplate("CarsManagers");
    managers->tag = "Managers";
    managers->AddComponent<cars::core::CarScenesManager>();
    managers->AddComponent<cars::core::CarManager>();
    managers->AddComponent<cars::core::ResourcesManager>();
    return managers;
}

void RegisterTemplates() {
    for (const GarageLook& garage : Garages()) {
        for (const CarLook& car : garage.cars) {
            CarLook look = car;
            engine::Content::RegisterTemplate("Cars/" + car.key + cars::core::ResourcesManager::kSuffix, kLabel,
                                              [look] { return BuildCar(look.key, look.sprite, true); });
        }
        const std::string game = garage.game;
        engine::Content::RegisterTemplate("Hero/Hero" + game + cars::core::ResourcesManager::kSuffix, kLabel,
                                          [game] { return BuildDriver(game); });
    }
}

} // namespace playroom::content::cars_content

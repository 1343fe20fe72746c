/*
 * Builds the cars, the drivers and the shared managers object in code, and registers cars and
 * drivers as content templates, each with a callback that makes it from its garage's look. A car
 * is a body on two wheel joints with an empty seat, to which view, sounds, movement and
 * accessories are added; it is put together while switched off, and switching it on comes last. A
 * driver is a picture with a voice, touch reactions and an animator whose states, transitions and
 * timed events are also set up here. States and event methods are linked by their names as
 * strings, so a renamed one has to be changed on both sides.
 */
#include "content/games/cars/CarsTemplates.h"

#include <memory>

#include "content/games/cars/CarAccessories.h"
#include "content/games/cars/CarsContent.h"
#include "content/kit/Art.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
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
#include "src/cars/core/HeroSound.h"
#include "src/cars/core/MoveTrack.h"
#include "src/cars/garage/HeroHeadAnimation.h"
#include "src/cars/core/ResourcesManager.h"
#include "src/cars/race/FinishFireworks2.h"

namespace playroom::content::cars_content {

using engine::GameObject;

engine::Sprite* CarsSprite(const std::string& name) { return engine::Content::LoadAssetNow<engine::Sprite>("cars/" + name); }

namespace {

// The flag counts only for an object without a parent. A child is created the ordinary way and
// belongs to its template through the parent.
GameObject* NewObject(const std::string& name, engine::Transform* parent, bool asTemplate) {
    if (!parent && asTemplate) return GameObject::CreateTemplate(name);
    return GameObject::Create(name, parent);
}

engine::AnimatorController* DriverController() {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    using P = engine::AnimatorControllerParameterType;
    // None of the transitions below tests these parameters. A reaction is started by its state's
    // name, and only its exit time leads back to Idle.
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
        // The exit time is a share of the state's length: 1.0 lets the reaction play to its end,
        // which is one second for the states in the list below.
        t.hasExitTime = true;
        t.exitTime = 1.0f;
        return t;
    };
    // Idling, the driver nods now and then.
    engine::AnimatorState idle = state("Idle", "Idle", 6, true);
    // The event sits at second 5 of a looping state of 6 seconds, so an undisturbed driver nods
    // first after 5 s and then every 6 s.
    engine::AnimationEvent nod;
    nod.time = 5.0f;
    nod.functionName = "PlayHeadAnimations";
    idle.events.push_back(nod);
    layer.states.push_back(idle);
    // BuildDriver refers to two of these names, Nod and Wave, in the lists of HeroTap. Renaming a
    // state here without changing it there leaves the tap with no state to play.
    for (const char* s : {"Hello", "Stun", "StopEnter", "Whistles", "Yawns", "Scary1", "Scary2", "BadRoad", "Cake",
                          "Sneeze", "Cough", "Wow", "Smile", "BreathShort", "Nod", "Wave"}) {
        layer.states.push_back(state(s, "", 1.0f, false));
        layer.transitions.push_back(toIdle(s));
    }
    // The finale: the driver's jump asks for the finish photo as it lands.
    engine::AnimatorState jump = state("JumpOut", "", 2.5f, false);
    engine::AnimationEvent photo;
    photo.time = 2.3f;
    photo.functionName = "TakeHeroPhoto";
    jump.events.push_back(photo);
    engine::AnimationEvent shout;
    shout.time = 0.1f;
    shout.functionName = "PlayRandomJump";
    jump.events.push_back(shout);
    layer.states.push_back(jump);
    controller->layers.push_back(layer);
    return controller;
}

// A caterpillar band under the digger: a dark line between its wheels whose texture the band scrolls.
void AddBand(GameObject* car, cars::core::CarWheel* wheel) {
    // The line is in the car's own space, so it moves and tilts with the car. It runs at the
    // height of the wheel centres and reaches 0.35 past each of them (1.3 against 0.95). Its width
    // of 0.85 covers wheels 0.76 across, and order 7 draws it over their order 6.
    GameObject* bandObject = GameObject::Create("Band", car->transform());
    auto* line = bandObject->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositions(std::vector<engine::Vector3>{{-1.3f, -0.55f, -0.02f}, {1.3f, -0.55f, -0.02f}});
    line->widthMultiplier = 0.85f;
    line->numCapVertices = 4;
    line->startColor = line->endColor = {0.18f, 0.18f, 0.22f, 1};
    line->sortingOrder = 7;
    auto* band = car->AddComponent<cars::core::MoveTrack>();
    band->track = line;
    band->trackMaterial = engine::Object::New<engine::Material>(engine::Shader::Find("Sprites/Default"));
    // The joints are copied from the list as it is now, so this must run after BuildCar has added
    // both wheels.
    for (const auto& joint : wheel->wheels) band->wheels.push_back(joint);
}

} // namespace

GameObject* BuildCar(const std::string& key, const std::string& sprite, bool asTemplate) {
    GameObject* car = NewObject(key, nullptr, asTemplate);
    // Everything is added while the car is off. Its components then wake together at the end, with
    // the wheel list, the seat and the accessories in place.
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
    // The front wheel is made first, so wheels[0] is the front joint and wheels[1] the rear one.
    // Position and anchor share the same numbers, which keeps each wheel resting on its joint.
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
        // The motors start switched off, so the new car stands still until something turns them
        // on.
        joint->SetUseMotor(false);
        wheel->wheels.emplace_back(joint);
    }
    // The band depends on the picture and not on the key, so every car that uses this sprite gets
    // one.
    if (sprite == "digger_yellow") AddBand(car, wheel);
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
    // The accessories are fitted before the car is switched on, so they wake together with it.
    FitCarAccessories(car, key);
    car->SetActive(true);
    return car;
}

GameObject* BuildDriver(const std::string& game) {
    // This always makes a template, whereas BuildCar leaves that choice to its caller.
    GameObject* driver = GameObject::CreateTemplate("Hero" + game);
    auto* renderer = driver->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(CarsSprite("driver_" + game));
    // Order 4 is below the car body's 5, so the body covers the lower part of the driver sitting
    // in it.
    renderer->sortingOrder = 4;
    driver->transform()->SetLocalScale({0.75f, 0.75f, 1});
    driver->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(DriverController());
    // The voice; pools the bundle has no clip for stay silent.
    auto* voice = driver->AddComponent<cars::core::HeroSound>();
    voice->joy = {Art::Clip("sounds/pop")};
    voice->wow = {Art::Clip("sounds/pop")};
    // Both pools receive the same single clip through the chained assignment.
    voice->jump = voice->takeWing = {Art::Clip("sounds/whoosh")};
    auto* tap = driver->AddComponent<cars::core::HeroTap>();
    // These strings are state names from DriverController.
    tap->headAnimations = {"Nod"};
    tap->bodyAnimations = {"Wave"};
    driver->AddComponent<cars::core::HeroAnimation>();
    driver->AddComponent<cars::race::TakePhoto>();
    // The head: a touch target of the garage, part of the car for the drags of the track.
    GameObject* head = GameObject::Create("Head", driver->transform());
    head->tag = "Car";
    head->layer = kCarsLayer;
    head->transform()->SetLocalPosition({0, 0.35f, 0});
    auto* headCollider = head->AddComponent<engine::CircleCollider2D>();
    // The radius is in the driver's own space, which is scaled by 0.75, so the head measures about
    // 0.26 on a car of scale 1. As a trigger it takes touches without pushing the car or anything
    // else.
    headCollider->SetRadius(0.35f);
    headCollider->SetIsTrigger(true);
    head->AddComponent<cars::garage::HeroHeadAnimation>();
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
            // The callback owns a copy of the look, so it can run at a later time without relying
            // on the list it came from.
            CarLook look = car;
            engine::Content::RegisterTemplate("Cars/" + car.key + cars::core::ResourcesManager::kSuffix, kLabel,
                                              [look] { return BuildCar(look.key, look.sprite, true); });
        }
        // The game's name goes into both the key and the object: City gives "Hero/HeroCity" plus
        // the suffix, and an object named HeroCity with the picture driver_City.
        const std::string game = garage.game;
        engine::Content::RegisterTemplate("Hero/Hero" + game + cars::core::ResourcesManager::kSuffix, kLabel,
                                          [game] { return BuildDriver(game); });
    }
}

} // namespace playroom::content::cars_content

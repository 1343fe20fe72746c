/*
 * Dresses a car with extras picked by its key and, separately, makes gradient-tinted skies.
 * FitCarAccessories finds the key in a table of flags and runs one Fit function per flag that is
 * set; each adds objects to the car and hands them to the component that drives them. Siren, dust,
 * rocket and balloon share one Accessories child, while the band and the spring hang from the car
 * itself and the monkey from its rear wheel. The car's body and wheels must exist beforehand,
 * because the fitters look them up.
 */
#include "content/games/cars/CarAccessories.h"

#include <memory>
#include <vector>

#include "content/games/cars/CarsSceneParts.h"
#include "content/games/cars/CarsTemplates.h"
#include "content/kit/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/rope/Rope.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "src/cars/accessories/BalloonScript.h"
#include "src/cars/accessories/MonkeyWheelAnimation.h"
#include "src/cars/accessories/OnRoadParticles.h"
#include "src/cars/accessories/Rockets.h"
#include "src/cars/accessories/SireneController.h"
#include "src/cars/accessories/SkyView.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/MoveTrack.h"

namespace playroom::content::cars_content {

using engine::GameObject;
using engine::Vector3;

namespace {

// Which families a car carries. Each garage has one car with the first three and one with the rest.
struct Fitting {
    const char* key;
    bool wheelAnimal, siren, roadDust, band, rocket, balloon;
};

// The flags follow the field order of Fitting, so a new family needs a value in the same position
// in each row. 04_Yellow, for example, gets band, rocket and balloon, while 03_Digger gets only
// the last two.
const Fitting kFittings[] = {
    {"02_Blue", true, true, true, false, false, false},    {"04_Yellow", false, false, false, true, true, true},
    {"01_Dumper", true, true, true, false, false, false},  {"03_Digger", false, false, false, false, true, true},
    {"02_Pumpkin", true, true, true, false, false, false}, {"01_Ghost", false, false, false, true, true, true},
};

engine::SpriteRenderer* Picture(const std::string& name, engine::Transform* parent, const std::string& picture,
                                Vector3 at, int order, float scale) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(CarsSprite(picture));
    renderer->sortingOrder = order;
    return renderer;
}

// Finds the holder or makes it, so whichever fitter runs first creates it and the rest reuse it.
engine::Transform* Holder(GameObject* car) {
    if (engine::Transform* holder = car->transform()->Find("Accessories")) return holder;
    return GameObject::Create("Accessories", car->transform())->transform();
}

// A monkey rides the rear wheel; a spring from the body to the wheel stretches with it.
void FitWheelAnimal(GameObject* car) {
    engine::Transform* rear = car->transform()->Find("RearWheel");
    // A car without a child of this name simply gets no monkey and no spring.
    if (!rear) return;
    Picture("Monkey", rear, "acc_monkey", {0, 0, -0.02f}, 7, 0.55f);
    // The monkey is a child of the wheel and turns with it. The spring is a child of the car,
    // placed at the wheel's x, so it stays upright while the wheel spins.
    auto* spring = Picture("RearSpring", car->transform(), "acc_spring", {rear->localPosition().x, -0.35f, 0.01f}, 5, 1);
    // In sliced mode the drawn extent comes from `size`, so the spring can be lengthened without
    // changing the transform's scale.
    spring->drawMode = engine::SpriteDrawMode::Sliced;
    spring->size = {0.22f, 0.4f};
    auto* animal = rear->gameObject()->AddComponent<cars::accessories::MonkeyWheelAnimation>();
    animal->WheelSpring = spring;
    animal->wheelIndex = 1;  // the rear wheel's joint
}

void FitSiren(GameObject* car) {
    auto* lamp = Picture("Siren", Holder(car), "upgrade_siren", {0.15f, 0.82f, -0.01f}, 6, 0.45f);
    auto* siren = lamp->gameObject()->AddComponent<cars::accessories::SireneController>();
    siren->sirenSound = Art::Clip("sounds/siren");
    siren->loopTime = 15;
    siren->volume = 0.5f;
}

void FitRoadDust(GameObject* car) {
    GameObject* go = GameObject::Create("RoadDust", Holder(car));
    go->transform()->SetLocalPosition({-1.35f, -0.75f, -0.02f});
    auto* dust = go->AddComponent<engine::ParticleSystem>();
    dust->main.startLifetime = engine::MinMaxCurve(0.6f);
    dust->main.startSpeed = engine::MinMaxCurve(1.2f);
    dust->main.startSize = engine::MinMaxCurve(0.25f);
    dust->main.startColor = engine::MinMaxGradient(engine::Color{0.85f, 0.8f, 0.7f, 0.8f});
    // World space leaves the dust where it was emitted, so it trails behind; in local space the
    // cloud would travel along with the car.
    dust->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // At 25 particles a second, each living 0.6 seconds, about 15 are alive at a time.
    dust->emission.rateOverTime = engine::MinMaxCurve(25.0f);
    dust->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    dust->shape.radius = 0.15f;
    dust->sortingOrder = 8;
    auto* control = go->AddComponent<cars::accessories::OnRoadParticles>();
    control->_particles = {dust};
}

// A caterpillar band over the wheels: a dark textured line whose texture scrolls with them.
void FitBand(GameObject* car) {
    // The band takes its wheels from CarWheel, so that component must already be on the car with
    // its joints filled in; without it no band is made.
    auto* wheel = car->GetComponent<cars::core::CarWheel>();
    if (!wheel) return;
    GameObject* bandObject = GameObject::Create("Band", car->transform());
    auto* line = bandObject->AddComponent<engine::LineRenderer>();
    // Local positions let the line move and tilt with the car.
    line->useWorldSpace = false;
    line->SetPositions(std::vector<Vector3>{{-1.3f, -0.55f, -0.02f}, {1.3f, -0.55f, -0.02f}});
    line->widthMultiplier = 0.85f;
    line->numCapVertices = 4;
    line->startColor = line->endColor = {0.2f, 0.2f, 0.24f, 1};
    line->sortingOrder = 7;
    auto* band = car->AddComponent<cars::core::MoveTrack>();
    band->track = line;
    // Each band has a material of its own, so scrolling its texture does not shift other things
    // drawn with the same shader.
    band->trackMaterial = engine::Object::New<engine::Material>(engine::Shader::Find("Sprites/Default"));
    // The joints are copied now, so a wheel added to CarWheel later would not drive the band.
    for (const auto& joint : wheel->wheels) band->wheels.push_back(joint);
}

// The flame grows with the animator's "Value": out, small, full.
engine::AnimatorController* FlameController(engine::Transform* flame) {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    controller->parameters.push_back({"Value", engine::AnimatorControllerParameterType::Float});
    engine::AnimatorControllerLayer layer;
    layer.defaultState = "Out";
    engine::Ref<engine::Transform> ref(flame);
    // Makes a state that sets the flame's size on entry. The inner call is kept by the controller
    // after this function returns, so it captures `ref` and `scale` by value.
    auto state = [&](const char* name, float scale) {
        engine::AnimatorState s;
        s.name = name;
        s.loop = true;
        s.behaviours.push_back(std::make_shared<OnStateEnterCall>([ref, scale](engine::Animator&) {
            if (engine::Transform* t = ref.get()) {
                t->SetLocalScale({scale, scale, 1});
                // Scale 0 also switches the flame object off. The animator sits on the rocket, not
                // on the flame, so it keeps running and can switch the flame on again.
                t->gameObject()->SetActive(scale > 0);
            }
        }));
        return s;
    };
    layer.states = {state("Out", 0), state("Small", 0.6f), state("Full", 1.1f)};
    auto when = [](const char* from, const char* to, engine::AnimatorConditionMode mode, float threshold) {
        engine::AnimatorTransition t;
        t.from = from;
        t.to = to;
        t.conditions.push_back({mode, "Value", threshold});
        return t;
    };
    using M = engine::AnimatorConditionMode;
    // Changes go one step at a time: a Value of 0.8 takes the flame from Out through Small to
    // Full, 0.5 brings it back to Small and 0.05 puts it out. At exactly 0.6 or 0.1 neither
    // comparison holds and the state stays as it is, so resting on a threshold causes no flicker.
    layer.transitions = {when("Out", "Small", M::Greater, 0.1f), when("Small", "Full", M::Greater, 0.6f),
                         when("Full", "Small", M::Less, 0.6f), when("Small", "Out", M::Less, 0.1f)};
    controller->layers.push_back(layer);
    return controller;
}

void FitRocket(GameObject* car) {
    auto* rocket = Picture("Rocket", Holder(car), "acc_rocket", {-1.2f, 0.35f, -0.01f}, 6, 0.7f);
    auto* flame = Picture("Flame", rocket->transform(), "acc_flame", {-0.55f, 0, 0.01f}, 5, 1);
    // Matches the default state Out, so no flame shows before the animator enters its first state.
    flame->gameObject()->SetActive(false);
    rocket->gameObject()->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(FlameController(flame->transform()));
    auto* rockets = rocket->gameObject()->AddComponent<cars::accessories::Rockets>();
    rockets->shouldRotateOnMove = false;
}

// A balloon on a cable tied to the roof: the cable is drawn as a rope, and a distance joint to the
// car body holds the balloon at the cable's length. The "B5" kind pulls upward.
void FitBalloon(GameObject* car) {
    GameObject* holder = GameObject::Create("Balloon_B5", Holder(car));
    holder->transform()->SetLocalPosition({0.6f, 0.55f, 0});
    GameObject* carEnd = GameObject::Create("CarEnd", holder->transform());
    GameObject* balloonEnd = GameObject::Create("BalloonEnd", holder->transform());
    // The balloon starts 1.6 above the car end, exactly the joint's distance below, so it is not
    // jerked into place when physics starts.
    balloonEnd->transform()->SetLocalPosition({0, 1.6f, 0});
    auto* face = balloonEnd->AddComponent<engine::SpriteRenderer>();
    face->SetSprite(CarsSprite("upgrade_balloon_red"));
    face->sortingOrder = 4;
    balloonEnd->transform()->SetLocalScale({0.6f, 0.6f, 1});
    auto* body = balloonEnd->AddComponent<engine::Rigidbody2D>();
    body->SetMass(0.05f);
    body->SetDrag(2);
    auto* joint = balloonEnd->AddComponent<engine::DistanceJoint2D>();
    joint->SetConnectedBody(car->GetComponent<engine::Rigidbody2D>());
    // The same offset as the holder's position on the car, which puts the joint's anchor where the
    // cable's car end is. Move one and the other has to follow.
    joint->SetConnectedAnchor({0.6f, 0.55f});
    // With automatic distance left on, the joint would work out a length for itself and the 1.6
    // set next would not hold.
    joint->SetAutoConfigureDistance(false);
    joint->SetDistance(1.6f);
    // The joint limits only the greatest distance, so the balloon may drift closer, as on a slack
    // cable, and is held back only beyond 1.6.
    joint->SetMaxDistanceOnly(true);
    GameObject* cableObject = GameObject::Create("Cable", holder->transform());
    auto* line = cableObject->AddComponent<engine::LineRenderer>();
    line->widthMultiplier = 0.04f;
    line->startColor = line->endColor = {0.3f, 0.3f, 0.3f, 1};
    line->sortingOrder = 4;
    auto* cable = cableObject->AddComponent<engine::Rope>();
    cable->startAttachment = carEnd->transform();
    cable->endAttachment = balloonEnd->transform();
    // Slightly longer than the joint's 1.6, so the drawn cable still has 0.1 of slack when the
    // balloon is at its limit.
    cable->ropeLength = 1.7f;
    cable->segmentCount = 8;
    auto* balloon = holder->AddComponent<cars::accessories::BalloonScript>();
    balloon->_carConnect = carEnd->transform();
    balloon->_balloonConnect = balloonEnd->transform();
    balloon->RotationSpeed = 2;
}

} // namespace

// Needs a car whose parts are complete. A key that is not in the table leaves the car unchanged,
// and nothing here checks for earlier fittings, so call it once per car.
void FitCarAccessories(GameObject* car, const std::string& key) {
    for (const Fitting& f : kFittings) {
        if (key != f.key) continue;
        if (f.wheelAnimal) FitWheelAnimal(car);
        if (f.siren) FitSiren(car);
        if (f.roadDust) FitRoadDust(car);
        if (f.band) FitBand(car);
        if (f.rocket) FitRocket(car);
        if (f.balloon) FitBalloon(car);
    }
}

// Each call creates its own material, so several skies can have different colours at the same
// time. The caller gets the renderer back, and the SkyView on the same object holds it too.
engine::SpriteRenderer* MakeSky(const std::string& name, engine::Transform* parent, engine::Color top, engine::Color bottom,
                                Vector3 localPosition, float scale, int order) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(Art::Sprite("menu/sky_day", 72));
    renderer->sortingOrder = order;
    // The day sky's picture tinted from the bottom colour up to the top one.
    auto* material = engine::Object::New<engine::Material>(engine::Shader::Find("Custom/Gradient"));
    material->name = name + "Gradient";
    material->SetColor("_Color2", top);
    material->SetColor("_Color", bottom);
    renderer->SetSharedMaterial(material);
    go->AddComponent<cars::accessories::SkyView>()->sprite = renderer;
    return renderer;
}

} // namespace playroom::content::cars_content

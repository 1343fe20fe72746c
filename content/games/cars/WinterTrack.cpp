#include "content/games/cars/WinterTrack.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/games/cars/CarsSceneParts.h"
#include "content/games/cars/CarsTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/kits/terrain/TerrainMesh.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "src/cars/race/CarWheelSleighActivator.h"
#include "src/cars/race/TracksGenerator.h"
#include "src/cars/track/Followers.h"
#include "src/cars/track/SantaController.h"
#include "src/cars/track/TriggerEventController.h"

namespace playroom::content::cars_content {

using engine::GameObject;

namespace {

constexpr float kSantaSpeed = 4;
constexpr float kSantaHeight = 7;

engine::AnimatorState State(const char* name, float length, bool loop) {
    engine::AnimatorState state;
    state.name = name;
    state.length = length;
    state.loop = loop;
    return state;
}

engine::AnimationEvent Event(float time, const char* function) {
    engine::AnimationEvent event;
    event.time = time;
    event.functionName = function;
    return event;
}

// Santa's flight and his two tap animations: "Hurry" speeds him up and lets him slow again,
// "Wave" only waves; both let the next tap through at their end.
engine::AnimatorController* SantaAnimations() {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    engine::AnimatorControllerParameter tap, tapId;
    tap.name = "Tap";
    tap.type = engine::AnimatorControllerParameterType::Trigger;
    tapId.name = "IdTap";
    tapId.type = engine::AnimatorControllerParameterType::Int;
    controller->parameters = {tap, tapId};
    engine::AnimatorControllerLayer layer;
    engine::AnimatorState hurry = State("Hurry", 2, false);
    hurry.events = {Event(0.1f, "MoveOnTapFast"), Event(1.4f, "Slow"), Event(1.9f, "DisablePlay")};
    engine::AnimatorState wave = State("Wave", 1.2f, false);
    wave.events = {Event(1.1f, "DisablePlay")};
    layer.states = {State("Fly", 1, true), hurry, wave};
    for (const auto& [to, id] : {std::pair{"Hurry", 0}, std::pair{"Wave", 1}}) {
        engine::AnimatorCondition tapped, which;
        tapped.parameter = "Tap";
        which.mode = engine::AnimatorConditionMode::Equals;
        which.parameter = "IdTap";
        which.threshold = static_cast<float>(id);
        engine::AnimatorTransition in;
        in.to = to;
        in.conditions = {tapped, which};
        layer.transitions.push_back(in);
        engine::AnimatorTransition back;
        back.from = to;
        back.to = "Fly";
        back.hasExitTime = true;
        layer.transitions.push_back(back);
    }
    controller->layers.push_back(layer);
    return controller;
}

// A Santa waiting behind the car's way in `holder`'s sky, woken when the car reaches `wakeX`.
void MakeSanta(engine::Transform* holder, float santaX, float wakeX, engine::AnimatorController* animations) {
    GameObject* santa = GameObject::Create("Santa", holder);
    santa->SetActive(false);
    santa->transform()->SetLocalPosition({santaX, kSantaHeight, 1});
    auto* picture = santa->AddComponent<engine::SpriteRenderer>();
    picture->SetSprite(CarsSprite("winter_santa"));
    picture->sortingOrder = 5;
    auto* tapArea = santa->AddComponent<engine::BoxCollider2D>();
    tapArea->SetSize({3, 2});
    tapArea->SetIsTrigger(true);
    auto* animator = santa->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(animations);
    animator->SetEnabled(false);
    auto* controller = santa->AddComponent<cars::track::SantaController>();
    controller->speed = kSantaSpeed;
    santa->SetActive(true);

    GameObject* wake = GameObject::Create("SantaWake", holder);
    wake->transform()->SetLocalPosition({wakeX, 3, 0});
    auto* area = wake->AddComponent<engine::BoxCollider2D>();
    area->SetSize({1, 12});
    area->SetIsTrigger(true);
    auto* relay = wake->AddComponent<cars::track::TriggerEventController>();
    relay->colliderEnter.AddPersistent(controller, "EnableSanta");
    // Wakes him once: the car's several colliders would call again.
    relay->colliderEnter.AddPersistent(relay, "DestroyObject", engine::MethodArg(static_cast<engine::Object*>(wake)));
}

// The road's height at `x` along a piece's road line (local space).
float SurfaceY(const std::vector<engine::Vector2>& road, float x) {
    for (std::size_t i = 1; i < road.size(); ++i)
        if (x <= road[i].x) {
            const float t = (x - road[i - 1].x) / std::max(road[i].x - road[i - 1].x, 1e-4f);
            return road[i - 1].y + (road[i].y - road[i - 1].y) * t;
        }
    return road.empty() ? 0 : road.back().y;
}

// Snow drifts behind the road, their tops showing above it.
void AddDrifts(GameObject* piece, float length) {
    const auto* terrain = piece->GetComponent<engine::TerrainMesh>();
    if (!terrain || terrain->colliderPaths.empty()) return;
    const std::vector<engine::Vector2>& road = terrain->colliderPaths[0];
    for (float x = 6; x < length; x += 14)
        MakeCarsSprite("SnowDrift", piece->transform(), "winter_drift", {x, SurfaceY(road, x) + 0.35f, 0.5f}, 1, 1.2f);
}

} // namespace

void DressWinterTrack(cars::race::TracksGenerator* generator, engine::Camera*) {
    // Before the race enables the car, so its wheels get their trails on this track.
    cars::race::InstallSleighTrails();

    // The point Santa flies to: it joins the car when it starts, at this offset above and ahead.
    GameObject* followObject = GameObject::Create("FollowPoint");
    auto* follow = followObject->AddComponent<cars::track::FollowPoint>();
    GameObject* target = GameObject::Create("SantaPlace", followObject->transform());
    target->transform()->SetLocalPosition({2.5f, 4.5f, 1});
    follow->followPoint = target->transform();

    engine::AnimatorController* animations = SantaAnimations();
    if (!generator) return;
    // One Santa wakes soon after the start, one on every other road piece.
    if (GameObject* start = generator->startTrackPiece.get()) MakeSanta(start->transform(), -6, 12, animations);
    for (std::size_t i = 0; i < generator->trackPiceses.size(); ++i) {
        GameObject* piece = generator->trackPiceses[i].get();
        if (!piece) continue;
        AddDrifts(piece, generator->deltaTrackDistance);
        if (i % 2 == 0) MakeSanta(piece->transform(), -4, 6, animations);
    }
}

} // namespace playroom::content::cars_content

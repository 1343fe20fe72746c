// The finish piece of a track: the line with its rockets, the end point that stops the auto-pilot,
// the driver's photo spot with the second fireworks, the photo frame, and the camera's pull-back
// that the finish switches on once the photo is taken.

#include <memory>

#include "content/games/cars/CarsSceneParts.h"
#include "content/kit/Art.h"
#include "content/kit/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/race/FinishFireworks2.h"

namespace playroom::content::cars_content {

namespace {

using engine::GameObject;

// Builds a burst that stays silent until something plays it, since it neither loops nor plays on
// awake. Only colour and place differ between rockets. The emitter runs for 0.4 seconds at 90
// particles a second, so one launch gives about 36 sparks.
engine::ParticleSystem* MakeRocket(const std::string& name, engine::Transform* parent, engine::Vector3 at, engine::Color colour) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* rocket = go->AddComponent<engine::ParticleSystem>();
    rocket->main.loop = false;
    rocket->main.playOnAwake = false;
    rocket->main.duration = 0.4f;
    rocket->main.startLifetime = engine::MinMaxCurve(1.1f);
    rocket->main.startSpeed = engine::MinMaxCurve(4.0f);
    rocket->main.startSize = engine::MinMaxCurve(0.35f);
    rocket->main.startColor = engine::MinMaxGradient(colour);
    rocket->main.gravityModifier = engine::MinMaxCurve(0.3f);
    // World space leaves sparks that are already flying where they are, even if the rocket's
    // parent is moved.
    rocket->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    rocket->emission.rateOverTime = engine::MinMaxCurve(90.0f);
    rocket->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    rocket->shape.radius = 0.2f;
    rocket->sortingOrder = 8;
    return rocket;
}

// Once the photo is taken the camera pulls back a little over the photo spot.
engine::AnimatorController* CameraPullBack() {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    engine::AnimatorControllerLayer layer;
    engine::AnimatorState pull;
    pull.name = "PullBack";
    // Equal to the length of the camera tween below, so the state lasts as long as the move it
    // starts.
    pull.length = 3;
    pull.behaviours.push_back(std::make_shared<OnStateEnterCall>([](engine::Animator& animator) {
        engine::Transform* camera = animator.transform();
        // The target is worked out on entry from where the camera stands at that moment, not from
        // its place when the scene was built. The move raises it by 0.6 and draws it back by 3
        // along z.
        engine::tween::Move(camera, camera->position() + engine::Vector3(0, 0.6f, -3), 3);
    }));
    layer.states.push_back(pull);
    controller->layers.push_back(layer);
    return controller;
}

// Builds the photo frame hidden and hands the finish only the inner RawImage. The photo is a child
// of the frame, so it stays out of sight until the frame itself is activated.
void BuildFinishPhoto(engine::Transform* parent, cars::race::EndOfRace* finish) {
    engine::Canvas* canvas = MakeCanvas("PhotoCanvas", 20, parent);
    engine::Image* frame = MakeImage("PhotoFrame", canvas->transform(), {{0.5f, 0.55f}, {0, 0}, {560, 430}}, "ui/panel");
    GameObject* photo = GameObject::CreateWith<engine::RectTransform>("Photo", frame->transform());
    // The cast holds because CreateWith made the object with a RectTransform as its transform.
    auto* photoRect = static_cast<engine::RectTransform*>(photo->transform());
    // A 4:3 picture, smaller than the 560 by 430 frame, which leaves a border of 24 units at the
    // sides and 23 above and below.
    photoRect->SetSizeDelta({512, 384});
    finish->image = photo->AddComponent<engine::RawImage>();
    frame->gameObject()->SetActive(false);
}

} // namespace

// Lays the finish out along a flat road of 60 units, in the order the car meets it: the line at x
// 4, the end point at 34, the photo spot at 44 and the wall at 60. Moving one of them means
// checking that this order still holds.
GameObject* BuildFinishPiece(const std::string& game, engine::Camera* camera) {
    GameObject* finishPiece = MakeRoadPiece("TrackFinish", {{0, 0}, {60, 0}}, game);
    MakeCarsSprite("Flag", finishPiece->transform(), "flag", {4, 1.6f, 0.5f}, 3);
    GameObject* line = GameObject::Create("FinishLine", finishPiece->transform());
    line->transform()->SetLocalPosition({4, 0, 0});
    // The road piece is already active, so the line is switched off while its components are added
    // and wired. It goes on again only after the photo image, the hero position and the camera
    // animator have been set.
    line->SetActive(false);
    auto* lineTrigger = line->AddComponent<engine::BoxCollider2D>();
    // A thin, tall trigger: 40 units high, it reaches 20 above and below the road, so a car that
    // is in the air still crosses it.
    lineTrigger->SetSize({1, 40});
    lineTrigger->SetIsTrigger(true);
    auto* finish = line->AddComponent<cars::race::EndOfRace>();
    finish->finalMusic = Art::Clip("sounds/music");
    finish->childrenScream = Art::Clip("sounds/pop");
    // The rockets at the line relaunch as they burn out, from the moment the car passes.
    auto* rockets = line->AddComponent<cars::race::FinishFirework>();
    // One colour for each rocket; the loop below indexes this array, so the two counts must change
    // together. The rockets stand at x -2, 0.5 and 3, with the middle one a unit higher at y 7.
    const engine::Color colours[] = {{1, 0.85f, 0.3f, 1}, {0.95f, 0.35f, 0.55f, 1}, {0.45f, 0.8f, 1, 1}};
    for (int i = 0; i < 3; ++i)
        rockets->particles.emplace_back(
            MakeRocket("Rocket" + std::to_string(i), line->transform(), {-2.0f + 2.5f * static_cast<float>(i), 6.0f + i % 2, 1}, colours[i]));
    rockets->clips = {Art::Clip("sounds/pop"), Art::Clip("sounds/whoosh")};
    GameObject* spot = GameObject::Create("HeroPosition", finishPiece->transform());
    spot->transform()->SetLocalPosition({44, 2.6f, -1});
    finish->heroPosition = spot->transform();
    BuildFinishPhoto(finishPiece->transform(), finish);
    // Without a camera the finish is still built, and cameraAnimator is simply left unset.
    if (camera) {
        auto* pullBack = camera->gameObject()->AddComponent<engine::Animator>();
        pullBack->SetRuntimeAnimatorController(CameraPullBack());
        // Kept disabled so that the pull-back state is not entered as soon as the track opens.
        pullBack->SetEnabled(false);
        finish->cameraAnimator = pullBack;
    }
    line->SetActive(true);
    GameObject* end = GameObject::Create("EndPoint", finishPiece->transform());
    end->transform()->SetLocalPosition({34, 0, 0});
    auto* endTrigger = end->AddComponent<engine::BoxCollider2D>();
    endTrigger->SetSize({1, 40});
    endTrigger->SetIsTrigger(true);
    end->AddComponent<cars::race::FinishEndPoint>();
    GameObject* wall = GameObject::Create("FinishWall", finishPiece->transform());
    wall->transform()->SetLocalPosition({60, 5, 0});
    // A solid collider, unlike the two triggers before it. Centred at y 5 and 12 high, it spans
    // from -1 to 11 and closes the end of the road.
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({1, 12});
    GameObject* fireworksObject = GameObject::Create("Fireworks", finishPiece->transform());
    auto* fireworks = fireworksObject->AddComponent<cars::race::FinishFireworks2>();
    for (int i = 0; i < 3; ++i) {
        auto* sparkle = MakeCarsSprite("Firework" + std::to_string(i), fireworksObject->transform(), "spark",
                                       {40.0f + 4.0f * static_cast<float>(i), 6.0f + static_cast<float>(i % 2), -1}, 8, 2.0f);
        // The sparkles start hidden at x 40, 44 and 48, the middle one straight above the photo
        // spot, and are handed over through the list.
        sparkle->gameObject()->SetActive(false);
        fireworks->partciles.emplace_back(sparkle->gameObject());
    }
    return finishPiece;
}

} // namespace playroom::content::cars_content

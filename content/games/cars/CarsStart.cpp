// The cars game's start screen: a car drives off along an endless street (two road pieces and two
// house rows leapfrog after the camera), a button shows the next garage's car, and the start button
// fades with a flash and opens the car list of the garage whose car is shown.

#include <memory>

#include "content/games/cars/CarsContent.h"
#include "content/games/cars/CarsSceneParts.h"
#include "content/games/cars/CarsTemplates.h"
#include "content/kit/SceneKit.h"
#include "content/kit/UiKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "src/cars/list/CarList.h"
#include "src/cars/list/StartScreen.h"

namespace playroom::content::cars_content {

namespace {

using engine::GameObject;
using engine::Vector3;

// This one number is the length each road piece is built with, the distance between the two pieces
// and the roadOffset given to StartScreenTilling. The three must stay equal, or the street shows a
// gap or an overlap when a piece jumps ahead.
constexpr float kRoadOffset = 40;    // one road piece; the view is narrower than half of it
// It has to equal the number of house fronts times their spacing in MakeHouseRow: 4 * 7.5 = 30.
constexpr float kHousesOffset = 30;  // one row of houses

engine::AnimatorState State(const char* name, float length, bool loop) {
    engine::AnimatorState state;
    state.name = name;
    state.length = length;
    state.loop = loop;
    return state;
}

// Idle until "Fading" is set; then shrinks and fades the button and destroys it at the end.
engine::AnimatorController* StartButtonController() {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    // The one transition below tests this bool, so the button stays in Idle until it is set on the
    // animator.
    controller->parameters.push_back({"Fading", engine::AnimatorControllerParameterType::Bool});
    engine::AnimatorControllerLayer layer;
    layer.defaultState = "Idle";
    layer.states.push_back(State("Idle", 1, true));
    engine::AnimatorState fade = State("Fade", 0.5f, false);
    fade.behaviours.push_back(std::make_shared<OnStateEnterCall>([](engine::Animator& animator) {
        engine::tween::Scale(animator.transform(), 0.2f, 0.45f);
        for (engine::Image* image : animator.gameObject()->GetComponentsInChildren<engine::Image>()) {
            // The colour is read once as the fade starts. Only the alpha is animated, so red,
            // green and blue keep these values for the button and for its icon, which is found as
            // a child.
            engine::Color c = image->color();
            engine::tween::To<float>(
                image, [image] { return image->color().a; },
                [image, c](float a) { image->SetColor({c.r, c.g, c.b, a}); }, 0.0f, 0.45f);
        }
    }));
    // The times are stacked on purpose: the tweens last 0.45 s, the event comes at 0.49 s and the
    // state ends at 0.5 s. An earlier event would cut the fade off, and one past 0.5 s would lie
    // outside this state, which does not loop.
    engine::AnimationEvent destroy;
    destroy.time = 0.49f;
    destroy.functionName = "Destroy";
    fade.events.push_back(destroy);
    layer.states.push_back(fade);
    engine::AnimatorTransition toFade;
    toFade.from = "Idle";
    toFade.to = "Fade";
    toFade.conditions.push_back({engine::AnimatorConditionMode::If, "Fading", 0});
    layer.transitions.push_back(toFade);
    controller->layers.push_back(layer);
    return controller;
}

// A white flash over the screen that fades out.
engine::AnimatorController* FlashController(engine::Image* flash) {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    engine::AnimatorControllerLayer layer;
    layer.defaultState = "Idle";
    layer.states.push_back(State("Idle", 1, true));
    engine::AnimatorState play = State("Play", 0.5f, false);
    // The behaviour keeps a Ref instead of the bare pointer, so entering the state after the image
    // is gone does nothing.
    engine::Ref<engine::Image> ref(flash);
    play.behaviours.push_back(std::make_shared<OnStateEnterCall>([ref](engine::Animator&) {
        engine::Image* image = ref.get();
        if (!image) return;
        image->SetColor({1, 1, 1, 0.9f});
        engine::tween::To<float>(
            image, [image] { return image->color().a; }, [image](float a) { image->SetColor({1, 1, 1, a}); }, 0.0f, 0.4f);
    }));
    // No transition leads to Play and the controller has no parameters, so code has to start this
    // state by its name.
    layer.states.push_back(play);
    controller->layers.push_back(layer);
    return controller;
}

// A car of the start screen: the body on two wheel joints, driven off to the right.
GameObject* MakeStartCar(const CarLook& look, Vector3 at) {
    GameObject* car = GameObject::Create("Start_" + look.key);
    // The car is put together switched off and is also returned that way. The caller decides which
    // car is shown, and the others stay out of the picture and the physics.
    car->SetActive(false);
    car->layer = kCarsLayer;
    car->transform()->SetPosition(at);
    auto* renderer = car->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(CarsSprite(look.sprite));
    renderer->sortingOrder = 5;
    car->AddComponent<engine::PolygonCollider2D>()->SetPoints(
        {{-1.45f, -0.45f}, {1.45f, -0.45f}, {1.45f, 0.1f}, {0.45f, 0.62f}, {-0.6f, 0.62f}, {-1.45f, 0.1f}});
    car->AddComponent<engine::Rigidbody2D>()->SetMass(4);
    auto* drive = car->AddComponent<cars::list::StartSceneCar>();
    // Index 0 is the front wheel at x = 0.95 and index 1 the rear wheel at x = -0.95. The joint's
    // anchor repeats the wheel's local position, so the wheel starts exactly at its joint and is
    // not pulled into place when the car is switched on.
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
        // The wheel's Rigidbody2D must exist by now, as the joint is connected to that body.
        joint->SetConnectedBody(w->GetComponent<engine::Rigidbody2D>());
        joint->SetAnchor({x, -0.55f});
        joint->SetSuspension({0.7f, 5.0f, 90.0f});
        (i == 0 ? drive->front : drive->rear) = joint;
    }
    drive->speed = -700;
    return car;
}

// A row of houses over [0, kHousesOffset]: the four garage fronts between trees.
GameObject* MakeHouseRow(const std::string& name, float x) {
    GameObject* row = GameObject::Create(name);
    row->transform()->SetPosition({x, 1.4f, 1});
    const std::vector<GarageLook>& garages = Garages();
    // Each front stands midway between two trees: 3.75, 11.25, 18.75 and 26.25 for i = 0 to 3. A
    // fifth garage would land at 33.75, beyond the 30 units of the row and inside the next one, so
    // a new garage also needs a new kHousesOffset.
    for (std::size_t i = 0; i < garages.size(); ++i)
        MakeCarsSprite("House_" + garages[i].game, row->transform(), "garage_" + garages[i].game,
                       {3.75f + 7.5f * static_cast<float>(i), 0.4f, 0.5f}, -6, 0.6f);
    // The trees stand at 0, 7.5, 15 and 22.5. There is none at 30, because the row that follows
    // brings its own tree at that place.
    for (int i = 0; i < 4; ++i)
        MakeCarsSprite("Tree", row->transform(), "tree", {7.5f * static_cast<float>(i), 0.2f, 0.4f}, -5, 0.7f);
    return row;
}

} // namespace

void BuildStart() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 3, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // With a perspective view the houses at z = 1 pass a little slower than the road at z = 0,
    // which gives the street some depth.
    camera->orthographic = false;
    camera->fieldOfView = 60;
    camera->backgroundColor = SkyColour("City");
    cameraObject->AddComponent<engine::AudioListener>();
    MakeEventSystem();
    MakeTweenHost();
    MakeManagersController();

    GameObject* street = GameObject::Create("Street");
    auto* tilling = street->AddComponent<cars::list::StartScreenTilling>();
    tilling->cam = camera;
    tilling->roadOffset = kRoadOffset;
    tilling->housesOffset = kHousesOffset;
    // Road0 covers 0 to 40 and Road1 covers -40 to 0, so the camera at x = 0 starts over the seam
    // with road on both sides. The house rows below cover -30 to 30 in the same way, but there the
    // left row comes first in the list.
    for (int i = 0; i < 2; ++i) {
        GameObject* piece = MakeRoadPiece("Road" + std::to_string(i), {{0, 0}, {kRoadOffset, 0}}, "City");
        piece->transform()->SetPosition({-kRoadOffset * static_cast<float>(i), 0, 0});
        tilling->road.emplace_back(piece->transform());
    }
    tilling->houses.emplace_back(MakeHouseRow("Houses0", -kHousesOffset)->transform());
    tilling->houses.emplace_back(MakeHouseRow("Houses1", 0)->transform());

    // One car of each garage; the button shows the next one where the last one stood.
    auto* carList = GameObject::Create("CarList")->AddComponent<cars::list::CarList>();
    // The cars are added in the order of Garages(), one per garage, so an index into carList->cars
    // is also the index of the garage. The start button relies on this. All of them wait switched
    // off at the same spot, and each garage needs at least one car for front() to be valid.
    for (const GarageLook& garage : Garages())
        carList->cars.emplace_back(MakeStartCar(garage.cars.front(), {-6, 1.2f, 0}));
    carList->cars.front()->SetActive(true);
    // The list's t has to belong to the car that is switched on, here the first one.
    carList->t = carList->cars.front()->transform();

    auto* loader = GameObject::Create("SceneLoader")->AddComponent<cars::list::CarSceneLoader>();
    engine::Canvas* canvas = MakeCanvas("Canvas", 0);
    MakeText("Title", canvas->transform(), {{0.5f, 1}, {0, -90}, {900, 100}}, "game_cars", 64, {1, 1, 1, 1});

    engine::Ref<cars::list::CarList> listRef(carList);
    engine::Button* next = MakeButton("NextCar", canvas->transform(), {{1, 0}, {-110, 110}, {130, 130}}, "ui/button_round",
                                      {1, 1, 1, 0.95f}, [listRef] {
                                          if (cars::list::CarList* list = listRef.get()) list->changeCar();
                                      });
    engine::Image* arrow = MakeImage("Icon", next->transform(), {{0.5f, 0.5f}, {0, 0}, {80, 80}}, "ui/icon_back",
                                     {0.3f, 0.3f, 0.45f, 1});
    // The icon lies on top of the button and must let touches through to it.
    arrow->raycastTarget = false;
    // The mirrored scale turns the picture of the back arrow so that it points forward.
    arrow->transform()->SetLocalScale({-1, 1, 1});

    // Sort order 30 puts the flash above the main canvas, which has order 0.
    engine::Canvas* flashCanvas = MakeCanvas("FlashCanvas", 30);
    engine::Image* flashImage = MakeImage("Flash", flashCanvas->transform(), {}, "ui/dot", {1, 1, 1, 0});
    Stretch(static_cast<engine::RectTransform*>(flashImage->transform()));
    // The image is stretched over the whole screen, so as a touch target it would catch every tap
    // meant for the buttons, even while its alpha is 0.
    flashImage->raycastTarget = false;
    GameObject* flashObject = flashImage->gameObject();
    // The object is off while it gets its parts, so the animator already has its controller and
    // StartFlash finds the animator beside it when they wake.
    flashObject->SetActive(false);
    flashObject->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(FlashController(flashImage));
    flashObject->AddComponent<cars::list::StartFlash>();
    flashObject->SetActive(true);

    engine::Ref<cars::list::CarSceneLoader> loaderRef(loader);
    // The click handler needs the StartButton component, but that is added only after MakeButton
    // has returned. This shared slot joins the two: the handler holds the slot, and it is filled
    // further down.
    auto startButton = std::make_shared<engine::Ref<cars::list::StartButton>>();
    engine::Button* start = MakeButton(
        "StartButton", canvas->transform(), {{0.5f, 0.5f}, {0, 60}, {210, 210}}, "ui/button_round", {0.25f, 0.75f, 0.35f, 1},
        [loaderRef, listRef, startButton] {
            cars::list::CarSceneLoader* l = loaderRef.get();
            cars::list::StartButton* button = startButton->get();
            const cars::list::CarList* list = listRef.get();
            if (!l || !l->_canLoad || !button || !list) return;
            // The remainder keeps the index inside the list: with four garages, a current of 5
            // gives garage 1. The scene name is copied now, so tapping the next-car button during
            // the delay cannot change the destination.
            const std::string scene = Garages()[static_cast<std::size_t>(list->current) % Garages().size()].listScene;
            button->StartButtonFade();
            if (cars::list::StartFlash* flash = cars::list::StartFlash::instance.get()) flash->PlayAniation();
            *startButton = nullptr;  // one start only
            // The wait is as long as the button's fade, 0.45 s. The call is bound to the loader
            // and not to the button, which is destroyed at 0.49 s.
            engine::tween::DelayedCall(l, 0.45f, [loaderRef, scene] {
                if (cars::list::CarSceneLoader* again = loaderRef.get()) again->LoadScene(scene);
            });
        });
    MakeImage("Icon", start->transform(), {{0.5f, 0.5f}, {0, 0}, {130, 130}}, "ui/icon_play", {1, 1, 1, 1})->raycastTarget = false;
    GameObject* startObject = start->gameObject();
    // Switched off for the same reason as the flash object: controller and StartButton are both in
    // place before the animator first runs.
    startObject->SetActive(false);
    startObject->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(StartButtonController());
    *startButton = startObject->AddComponent<cars::list::StartButton>();
    startObject->SetActive(true);

    MakeHomeButton(canvas->transform(), loader);
}

} // namespace playroom::content::cars_content

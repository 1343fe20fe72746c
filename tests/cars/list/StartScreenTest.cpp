/*
 * Checks the start screen and the garage front: scrolling scenery, the car carousel, the start
 * button and flash, the list spacing and the garage mask. A test builds a few bare objects, calls
 * or activates the component, steps frames where the work is done over time, and reads back
 * positions, animator state or renderer settings. Objects whose components depend on a controller
 * or a sibling are assembled inactive and switched on last. FadeAndFlashController supplies one
 * small animator graph for both the button and the flash test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "src/cars/list/GarageFront.h"
#include "src/cars/list/StartScreen.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderModule.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "tests/support/EngineTest.h"

namespace cars::test {
namespace {

using engine::GameObject;

class StartScreenTest : public engine::test::EngineTest {};

TEST_F(StartScreenTest, RoadPiecesAndHouseRowsLeapfrogAfterTheCamera) {
    GameObject* cam = GameObject::Create("Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    auto* tilling = GameObject::Create("Tilling")->AddComponent<list::StartScreenTilling>();
    tilling->cam = camera;
    GameObject* road0 = GameObject::Create("Road0");
    GameObject* road1 = GameObject::Create("Road1");
    tilling->road = {road0->transform(), road1->transform()};
    GameObject* houses0 = GameObject::Create("Houses0");
    GameObject* houses1 = GameObject::Create("Houses1");
    houses0->transform()->SetPosition({0, 4, 1});
    houses1->transform()->SetPosition({0, 4, 1});
    tilling->houses = {houses0->transform(), houses1->transform()};
    StepFrame();
    EXPECT_EQ(tilling->roadCount, 0);
    EXPECT_FLOAT_EQ(road0->transform()->position().x, 0);
    // The first frame already lays the second road piece one length of 500 behind the first,
    // although the camera has not moved.
    EXPECT_FLOAT_EQ(road1->transform()->position().x, -500);
    EXPECT_EQ(tilling->housesCount, 0) << "houses first move at 165";
    // House rows are 330 apart and swap at half of that, so a camera exactly at 165 already counts
    // as the first step. The rear row jumps ahead to 330, and its height of 4 is kept.
    cam->transform()->SetPosition({165, 0, 0});
    StepFrame();
    EXPECT_EQ(tilling->housesCount, 1);
    EXPECT_FLOAT_EQ(houses0->transform()->position().x, 0);
    EXPECT_FLOAT_EQ(houses1->transform()->position().x, 330);
    EXPECT_FLOAT_EQ(houses1->transform()->position().y, 4);
    // Road pieces are 500 apart, so their first step comes at 250: road1 goes from -500 to 500
    // while road0 stays under the camera.
    cam->transform()->SetPosition({250, 0, 0});
    StepFrame();
    EXPECT_EQ(tilling->roadCount, 1);
    EXPECT_FLOAT_EQ(road1->transform()->position().x, 500);
    EXPECT_FLOAT_EQ(road0->transform()->position().x, 0);
}

TEST_F(StartScreenTest, TheLastCarOfTheListGivesWayToTheFirstThreeUnitsAbove) {
    auto* list = GameObject::Create("List")->AddComponent<list::CarList>();
    for (int i = 0; i < 3; ++i) {
        GameObject* car = GameObject::Create("Car" + std::to_string(i));
        // The carousel starts with the first car as the one active entry, matching a current index
        // of 0.
        car->SetActive(i == 0);
        list->cars.emplace_back(car);
    }
    list->changeCar();
    list->changeCar();
    EXPECT_EQ(list->current, 2);
    // Set before the third change because the incoming car takes its place from the outgoing one:
    // (7, 1, 0) plus 3 upwards gives (7, 4, 0).
    list->cars[2]->transform()->SetPosition({7, 1, 0});
    list->changeCar();
    EXPECT_EQ(list->current, 0);
    EXPECT_FALSE(list->cars[2]->activeSelf());
    EXPECT_TRUE(list->cars[0]->activeSelf());
    EXPECT_EQ(list->cars[0]->transform()->position(), engine::Vector3(7, 4, 0));
}

// Builds a one-layer graph with a looping Idle, a Fade reached through the Fading bool, and a Play
// that no transition leads to, so it has to be started by name. The order of the state names
// matters, as the code below addresses Idle as states[0] and Fade as states[1].
engine::AnimatorController* FadeAndFlashController() {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    controller->parameters.push_back({"Fading", engine::AnimatorControllerParameterType::Bool});
    engine::AnimatorControllerLayer layer;
    for (const char* s : {"Idle", "Fade", "Play"}) {
        engine::AnimatorState state;
        state.name = s;
        state.length = 0.5f;
        layer.states.push_back(state);
    }
    layer.states[0].loop = true;
    engine::AnimationEvent destroy;
    destroy.time = 0.4f;
    destroy.functionName = "Destroy";
    // push_back copied the states, so the event has to be added to the copy held by the layer. For
    // the same reason the layer itself goes into the controller last, once it is complete.
    layer.states[1].events.push_back(destroy);
    engine::AnimatorTransition fade;
    fade.from = "Idle";
    fade.to = "Fade";
    fade.conditions.push_back({engine::AnimatorConditionMode::If, "Fading", 0});
    layer.transitions.push_back(fade);
    controller->layers.push_back(layer);
    return controller;
}

TEST_F(StartScreenTest, TheStartButtonFadesAndGoesAtTheEndOfItsFade) {
    engine::InstallRenderModule(engine.runtime());  // animators advance with the render module
    GameObject* button = GameObject::Create("StartButton");
    // Kept inactive while it is put together, so the object first comes alive with its animator,
    // controller and button script all in place.
    button->SetActive(false);
    auto* animator = button->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(FadeAndFlashController());
    auto* start = button->AddComponent<list::StartButton>();
    button->SetActive(true);
    StepFrame();
    start->StartButtonFade();
    EXPECT_TRUE(animator->GetBool("Fading"));
    StepFrames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fade"));
    // The Fade state carries its Destroy event at 0.4 of a length of 0.5, so another half second
    // takes the animation past it and the button is gone.
    StepSeconds(0.5f);
    EXPECT_EQ(GameObject::Find("StartButton"), nullptr);
}

TEST_F(StartScreenTest, TheFirstFlashIsKeptAndPlaysFromItsStart) {
    GameObject* first = nullptr;
    for (const char* name : {"Flash", "SecondFlash"}) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(FadeAndFlashController());
        go->AddComponent<list::StartFlash>();
        // Activation happens inside the loop, so Flash is live before SecondFlash exists and is
        // the one that instance has to keep.
        go->SetActive(true);
        if (!first) first = go;
    }
    ASSERT_TRUE(list::StartFlash::instance);
    EXPECT_EQ(list::StartFlash::instance->gameObject(), first);
    StepFrame();
    list::StartFlash::instance->PlayAniation();
    StepFrame();
    const engine::AnimatorStateInfo info = first->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Play"));
    // 0.2 of a state 0.5 s long is 0.1 s, so after one frame the animation must still be near its
    // beginning.
    EXPECT_LT(info.normalizedTime, 0.2f);
}

TEST_F(StartScreenTest, TheGarageListSpacingFollowsTheScreenShape) {
    list::GarageListSpacing spacing;
    spacing.tall = 10;
    spacing.middle = 20;
    spacing.wide = 30;
    // The pairs pin the bands from both sides: the step from tall to middle lies between 1.33 and
    // 1.5, the step from middle to wide between 1.78 and 1.85.
    for (const auto& [aspect, expected] : {std::pair{1.33f, 10.0f}, std::pair{1.5f, 20.0f}, std::pair{1.78f, 20.0f},
                                           std::pair{1.85f, 30.0f}, std::pair{2.2f, 30.0f}})
        EXPECT_EQ(spacing.SpacingFor(aspect), expected) << aspect;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // The live component takes its aspect from the camera tagged MainCamera, so the camera has to
    // exist before the row is activated. An aspect of 2.0 falls in the wide band, which is why
    // wide is the one value set on the row.
    cam->AddComponent<engine::Camera>()->SetAspect(2.0f);
    GameObject* row = GameObject::Create("Row");
    row->SetActive(false);
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    auto* rowSpacing = row->AddComponent<list::GarageListSpacing>();
    rowSpacing->wide = 42;
    row->SetActive(true);
    EXPECT_EQ(layout->spacing(), 42);
}

TEST_F(StartScreenTest, TheGarageMaskLetsTheListedPartsShowInTheCarList) {
    for (const char* scene : {"OutDoorHD", "Garage_City"}) {
        engine.CreateScene(scene);
        GameObject* a = GameObject::Create("A");
        GameObject* b = GameObject::Create("B");
        GameObject* c = GameObject::Create("C");
        std::vector<engine::SpriteRenderer*> renderers;
        for (GameObject* go : {a, b, c}) {
            auto* r = go->AddComponent<engine::SpriteRenderer>();
            // Starting from VisibleInsideMask makes the change visible: None afterwards can only
            // mean that the mask component altered the renderer.
            r->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
            renderers.push_back(r);
        }
        auto* mask = GameObject::Create("Mask")->AddComponent<list::GarageMask>();
        // The null entry ends the walk through the parts. In OutDoorHD a and b are released from
        // the mask while c, behind the gap, keeps its setting; in Garage_City all three keep
        // theirs.
        mask->parts = {a, b, nullptr, c};
        StepFrame();
        const bool inList = std::string(scene) == "OutDoorHD";
        EXPECT_EQ(renderers[0]->maskInteraction == engine::SpriteMaskInteraction::None, inList) << scene;
        EXPECT_EQ(renderers[1]->maskInteraction == engine::SpriteMaskInteraction::None, inList) << scene;
        EXPECT_EQ(renderers[2]->maskInteraction, engine::SpriteMaskInteraction::VisibleInsideMask) << "after the gap";
    }
}

} // namespace
} // namespace cars::test

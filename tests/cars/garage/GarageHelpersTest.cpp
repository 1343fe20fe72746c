/*
 * Checks the driver's head reactions, the camera zoom and the race menu buttons in small scenes
 * built by code. The fixture registers the scene builders, and a test picks its surroundings by
 * loading Garage_City or City_City before it makes a driver. MakeDriver fills in the animator that
 * Reacted later reads, so it has to run first. Results are read after stepping frames or seconds,
 * because animator states, zooms and scene loads need time to move on.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/garage/CameraScale.h"
#include "src/cars/garage/Garage.h"
#include "src/cars/garage/HeroHeadAnimation.h"
#include "src/cars/garage/UIRace.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

class GarageHelpersTest : public CarsTest {
protected:
    GarageHelpersTest() {
        AddScene("Garage_City", [this] {
            departments = engine::GameObject::Create("Departments")->AddComponent<garage::DepartmentsController>();
        });
        AddScene("City_City");
    }
    // A driver with the head reactions, made in the current scene.
    garage::HeroHeadAnimation* MakeDriver() {
        auto* controller = engine::Object::New<engine::AnimatorController>();
        engine::AnimatorControllerLayer layer;
        // The states are 100 long, so none runs out by itself during the few frames a test steps;
        // a change of state then comes from React or an explicit Play.
        for (const char* s : {"Idle", "Sneeze", "Cough"}) {
            engine::AnimatorState state;
            state.name = s;
            state.length = 100;
            layer.states.push_back(state);
        }
        controller->layers.push_back(layer);
        engine::GameObject* driver = engine::GameObject::Create("Driver");
        // The driver stays inactive while it is put together, so its components wake with the
        // animator's controller and HeroAnimation::instance already in place.
        driver->SetActive(false);
        animator = driver->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        core::HeroAnimation::instance = driver->AddComponent<core::HeroAnimation>();
        auto* head = driver->AddComponent<garage::HeroHeadAnimation>();
        driver->SetActive(true);
        StepFrame();
        return head;
    }
    // Not a plain query: it steps a frame so that a reaction can show, reads layer 0, then puts
    // the animator back to Idle. Without that reset a reaction from one check would still be
    // playing at the next and be counted again.
    bool Reacted() {
        StepFrame();
        const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        const bool reacted = info.IsName("Sneeze") || info.IsName("Cough");
        animator->Play("Idle", 0);
        StepFrame();
        return reacted;
    }
    // Filled in when Garage_City is built, so it stays null in a test that loads City_City.
    garage::DepartmentsController* departments = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(GarageHelpersTest, TheHeadReactsOnlyInTheGaragesPaintDepartmentWhileAllowed) {
    LoadThroughCars("Garage_City");
    garage::HeroHeadAnimation* head = MakeDriver();
    EXPECT_TRUE(head->enabled());
    head->React();
    EXPECT_TRUE(Reacted());
    head->canPlayAnimation = false;
    head->React();
    EXPECT_FALSE(Reacted()) << "a paint tool at work";
    head->canPlayAnimation = true;
    // Index 0 is where the head reacted above; moving to 1 changes the department alone, as
    // canPlayAnimation is true again.
    departments->currentDepartmentIndex = 1;
    head->React();
    EXPECT_FALSE(Reacted()) << "another department";
    departments->currentDepartmentIndex = 0;
    // Cough is started by hand so the test knows which state must survive the React call.
    animator->Play("Cough", 0);
    StepFrame();
    head->React();
    StepFrame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Cough")) << "no second reaction while one plays";
}

TEST_F(GarageHelpersTest, OutsideTheGarageTheHeadSwitchesItselfOff) {
    LoadThroughCars("City_City");
    garage::HeroHeadAnimation* head = MakeDriver();
    EXPECT_FALSE(head->enabled());
    head->React();
    EXPECT_FALSE(Reacted());
}

TEST_F(GarageHelpersTest, ZoomingKillsTheRunningZoomAndZoomOutKeepsTheSkyWide) {
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    engine::GameObject* sky = engine::GameObject::Create("Sky");
    sky->transform()->SetLocalScale({1000, 1, 1});
    engine::GameObject* holder = engine::GameObject::Create("Zoom");
    holder->SetActive(false);
    auto* zoom = holder->AddComponent<garage::CameraScale>();
    zoom->_camera = camera;
    zoom->_skyTransform = sky->transform();
    holder->SetActive(true);
    StepFrame();
    zoom->ZoomIn();
    StepSeconds(1.0f);
    // One second in, the zoom is still between its start at 60 and 115, which proves that ZoomOut
    // interrupts a running zoom.
    const float halfway = camera->fieldOfView;
    EXPECT_GT(halfway, 60);
    EXPECT_LT(halfway, 115);
    zoom->ZoomOut();  // kills the zoom in: the field of view only goes back from here
    StepSeconds(0.2f);
    EXPECT_LT(camera->fieldOfView, halfway);
    StepSeconds(2.0f);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-3f);
    // The sky began at a width of 1000, yet zooming out ends at 23000, so the field of view
    // returns to its start value while the sky does not.
    EXPECT_NEAR(sky->transform()->localScale().x, 23000, 1e-2f) << "the start width was never kept";
}

TEST_F(GarageHelpersTest, RaceButtonsLoadTheirScenesPastTheSwitcher) {
    AddScene("Race");
    AddScene("Garage_Standart");
    LoadThroughCars("Garage_City");
    int garageLoads = 0;
    // Counts garage load events; it must stay at 0 although a garage scene does get loaded below.
    core::CarScenesManager::onGarageLoad.Add([&] { ++garageLoads; });
    auto* buttons = engine::GameObject::Create("UIRace")->AddComponent<garage::UIRace>();
    buttons->ReloadRaceScene();
    StepFrames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Race");
    // A second UIRace is made in the Race scene, since the first belonged to the scene that was
    // just left.
    buttons = engine::GameObject::Create("UIRace")->AddComponent<garage::UIRace>();
    buttons->LoadGarageScene();
    StepFrames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage_Standart");
    EXPECT_EQ(garageLoads, 0) << "no mode event";
}

} // namespace
} // namespace cars::test

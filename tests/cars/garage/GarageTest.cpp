/*
 * Runs the garage menu against two recording departments and three arrow or race buttons. Loading
 * Garage_City in the fixture's constructor builds everything, so each test starts with the menu
 * already open on the first department. Calls on the menu go through the departments controller to
 * the recorders, which write to one shared log, and so the tests can check the order of calls as
 * well as the final state. Button positions and locks are checked after the slide time has passed.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "src/cars/garage/Garage.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using garage::UIGarage;

// Stands in for a real department and notes each call as "name:method". The log pointer must be
// set before the first call, as the methods use it unchecked.
class Recorder : public garage::DepartmentBase {
public:
    std::vector<std::string>* log = nullptr;
    void PopUp() override { log->push_back(gameObject()->name + ":PopUp"); }
    void PopIn() override { log->push_back(gameObject()->name + ":PopIn"); }
    void PrepareCar() override { log->push_back(gameObject()->name + ":PrepareCar"); }
};

class GarageTest : public CarsTest {
protected:
    GarageTest() {
        AddScene("City_City");
        AddScene("Garage_City", [this] {
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
            engine::GameObject* d = engine::GameObject::Create("Departments");
            departments = d->AddComponent<garage::DepartmentsController>();
            for (const char* name : {"Paint", "Wheels"}) {
                auto* dept = engine::GameObject::Create(name, d->transform())->AddComponent<Recorder>();
                dept->log = &log;
                departments->departments.emplace_back(dept);
            }
            animations = engine::GameObject::Create("Animations")->AddComponent<garage::GarageAnimations>();
            // The slides take one second, which is why the tests step 1.1 seconds before they look
            // at where a button ended up.
            animations->time = 1;
            engine::GameObject* uiObject = engine::GameObject::Create("UI");
            // The menu is held inactive until its controller and buttons are assigned, so that it
            // does not wake with null references.
            uiObject->SetActive(false);
            ui = uiObject->AddComponent<UIGarage>();
            ui->departmentsController = departments;
            for (const char* name : {"Left", "Right", "Race"}) {
                engine::GameObject* b = engine::GameObject::Create(name);
                b->AddComponent<engine::Button>();
                (std::string(name) == "Left" ? ui->leftArrow : std::string(name) == "Right" ? ui->rightArrow : ui->raceButton) = b;
            }
            ui->rightArrow->transform()->SetPosition({8, 0, 0});
            // The race button starts 5 below the right arrow at the same x, so raising it by 5
            // puts it exactly where the arrow was.
            ui->raceButton->transform()->SetPosition({8, -5, 0});
            ui->leftArrow->SetActive(false);
            uiObject->SetActive(true);
        });
        LoadThroughCars("Garage_City");
    }
    std::vector<std::string> log;
    garage::DepartmentsController* departments = nullptr;
    garage::GarageAnimations* animations = nullptr;
    UIGarage* ui = nullptr;
};

TEST_F(GarageTest, TheRightArrowOnTheFirstOfTwoDepartmentsRaisesTheRaceButton) {
    // Opening the garage pops the current department in before showing it, so Paint is logged as
    // both the old and the new one. The log is then cleared to leave just the calls of the switch.
    EXPECT_EQ(log, (std::vector<std::string>{"Paint:PopIn", "Paint:PopUp", "Paint:PrepareCar"}));
    log.clear();
    ui->GoNextDepartment();
    EXPECT_EQ(ui->currentDepartmentIndex, 1);
    EXPECT_FALSE(ui->rightArrow->activeSelf());
    EXPECT_TRUE(ui->leftArrow->activeSelf());
    EXPECT_FALSE(ui->leftArrow->GetComponent<engine::Button>()->interactable()) << "locked while sliding";
    // The department being left goes in first, then the new one comes up and prepares the car.
    EXPECT_EQ(log, (std::vector<std::string>{"Paint:PopIn", "Wheels:PopUp", "Wheels:PrepareCar"}));
    StepSeconds(1.1f);
    EXPECT_NEAR(ui->raceButton->transform()->position().y, 0, 1e-3f) << "up at the arrow's height";
    EXPECT_TRUE(ui->leftArrow->GetComponent<engine::Button>()->interactable());
    ui->GoPreviousDepartment();
    StepSeconds(1.1f);
    EXPECT_EQ(ui->currentDepartmentIndex, 0);
    EXPECT_NEAR(ui->raceButton->transform()->position().y, -5, 1e-3f) << "back where it started";
    EXPECT_TRUE(ui->rightArrow->activeSelf());
    EXPECT_FALSE(ui->leftArrow->activeSelf());
}

TEST_F(GarageTest, TheRaceButtonWaitsTwoSecondsThenLoadsTheTrack) {
    int trackLoads = 0;
    core::CarScenesManager::onTrackLoad.Add([&] { ++trackLoads; });
    ui->GoCity();
    // Five frames are far less than the wait, so neither the event nor the scene change may have
    // happened yet.
    StepFrames(5);
    EXPECT_EQ(trackLoads, 0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage_City");
    StepSeconds(2.0f);
    ui->GoCity();
    // Exactly one load event is counted after two presses. The scene itself changes some frames
    // after the event, hence the extra steps before the active scene is checked.
    EXPECT_EQ(trackLoads, 1);
    StepFrames(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "City_City");
}

} // namespace
} // namespace cars::test

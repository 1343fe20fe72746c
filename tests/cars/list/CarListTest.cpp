/*
 * Checks the car list from its page arithmetic to a full pick. The page tests call the scroll snap
 * directly and need no scene, while the CarListTest fixture registers stub car and hero templates,
 * adds two scenes and loads OutDoorHD, whose builder fills in the car and street pointers. The
 * tests then act on those pointers and step time, because hops, scene changes and the unlocking of
 * touches show up over several frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/EventSystem.h"
#include "src/cars/core/CarManager.h"
#include "src/cars/core/CarMovementSimulator.h"
#include "src/cars/core/ResourcesManager.h"
#include "src/cars/list/CarList.h"
#include "src/shell/sceneloading/LockTouches.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using list::CustomInfinityScrollSnap;

TEST(CarListPages, ThePageUnderAScrollPositionRoundsToTheNearestStep) {
    struct Case {
        float position, step;
        int page;
    };
    // 0.12 / 0.25 is 0.48 and rounds to page 0, while 0.13 / 0.25 is 0.52 and rounds to 1. A
    // negative position gives a negative page, and a step of 0 gives page 0.
    for (Case c : {Case{0, 0.25f, 0}, Case{0.12f, 0.25f, 0}, Case{0.13f, 0.25f, 1}, Case{0.5f, 0.25f, 2},
                   Case{1.0f, 0.25f, 4}, Case{-0.2f, 0.25f, -1}, Case{0.4f, 0, 0}})
        EXPECT_EQ(CustomInfinityScrollSnap::PageAt(c.position, c.step), c.page) << c.position << " / " << c.step;
}

TEST(CarListPages, RelativePagesWrapIntoTheList) {
    CustomInfinityScrollSnap snap;
    snap._totalPages = 5;
    struct Case {
        int page, relative;
    };
    // In C++ the % operator keeps the sign of its left side, so -6 % 5 is -1 and needs another 5
    // added to reach the expected 4.
    for (Case c : {Case{0, 0}, Case{4, 4}, Case{5, 0}, Case{7, 2}, Case{-1, 4}, Case{-6, 4}})
        EXPECT_EQ(snap.GetRelativePage(c.page), c.relative) << c.page;
    snap._totalPages = 0;
    EXPECT_EQ(snap.GetRelativePage(3), 3) << "no pages: the value itself";
}

class CarListTest : public CarsTest {
protected:
    CarListTest() {
        engine::Content::RegisterTemplate("Cars/TestCar.prefab", "cars_test", [] {
            return engine::GameObject::CreateTemplate("TestCar");
        });
        engine::Content::RegisterTemplate("Hero/HeroCity.prefab", "cars_test", [] {
            return engine::GameObject::CreateTemplate("HeroCity");
        });
        AddScene("Garage_City");
        // The builder runs as part of loading the scene, so car and street stay null until
        // LoadThroughCars below has done its work.
        AddScene("OutDoorHD", [this] {
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
            MakeRoad(-50, 50, -1);
            car = MakeCar({0, 0}, false);
            engine::GameObject* go = engine::GameObject::Create("List");
            street = go->AddComponent<list::OutDoorCars>();
        });
        LockTouches::eventSystem = nullptr;  // looked up again in the loaded scene
        LoadThroughCars("OutDoorHD");
    }
    engine::GameObject* car = nullptr;
    list::OutDoorCars* street = nullptr;
};

TEST_F(CarListTest, APickHopsTheCarLocksTouchesAndOpensTheGarageOnceLoaded) {
    auto* simulator = car->AddComponent<core::CarMovementSimulator>();
    simulator->Initialize();
    street->Pick(car);
    EXPECT_EQ(carManager->currentCarKey, "TestCar");
    EXPECT_TRUE(LockTouches::IsLocked()) << "no second pick";
    StepSeconds(0.3f);
    EXPECT_GT(car->GetComponent<engine::Rigidbody2D>()->velocity().y, 0.5f) << "the car hops";
    // 0.3 + 1.2 makes 1.5 s, still short of the 1.7 s wait; the 0.6 s that follow bring it to 2.1
    // s.
    StepSeconds(1.2f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "OutDoorHD") << "not before 1.7 s";
    StepSeconds(0.6f);
    StepFrames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage_City");
    EXPECT_TRUE(core::ResourcesManager::carPrefab);
    EXPECT_TRUE(core::ResourcesManager::heroPrefab);
}

TEST_F(CarListTest, APickWhoseCarCannotLoadKeepsTheListAndGivesTouchesBack) {
    // The fixture registers its car template as TestCar, so the pick finds no car to load under
    // this name.
    car->name = "Missing";
    street->Pick(car);
    StepSeconds(2.5f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "OutDoorHD");
    EXPECT_FALSE(LockTouches::IsLocked());
    EXPECT_FALSE(street->picked);
}

TEST_F(CarListTest, ScrollingTurnsTheWheelsAndMovesTheBandByTheChange) {
    auto* simulator = car->AddComponent<core::CarMovementSimulator>();
    simulator->Initialize();
    simulator->DriveTrack(core::CarSimulationDirection::Front, 0.01f);
    // The offset moves by -100 times the change and accumulates: 0.01 gives -1, then -0.02 adds 2
    // and gives 1.
    EXPECT_NEAR(simulator->curTextureOffset.x, -1.0f, 1e-5f);
    simulator->DriveTrack(core::CarSimulationDirection::Back, -0.02f);
    EXPECT_NEAR(simulator->curTextureOffset.x, 1.0f, 1e-5f);
    engine::Transform* front = car->transform()->Find("FrontWheel");
    const float before = front->eulerAngles().z;
    simulator->RotateWheels(0.002f);
    // A change of 0.002 turns the wheel by 10 degrees. Adding 360 before fmod keeps the result
    // positive when the angle has wrapped past zero.
    EXPECT_NEAR(std::fmod(front->eulerAngles().z - before + 360.0f, 360.0f), 10.0f, 1e-3f);
}

TEST_F(CarListTest, ATappedCarHopsOnlyWhileNearWhereItStood) {
    auto* simulator = car->AddComponent<core::CarMovementSimulator>();
    simulator->Initialize();
    auto* body = car->GetComponent<engine::Rigidbody2D>();
    car->transform()->SetLocalPosition(car->transform()->localPosition() + engine::Vector3(0, 60, 0));
    // With the speed zeroed first, an upward velocity after the frame would have to come from the
    // selection hop.
    body->SetVelocity({});
    simulator->SimulateSelection();
    StepFrame(0.01f);
    EXPECT_LE(body->velocity().y, 0.0f) << "60 above the start: no push";
}

} // namespace
} // namespace cars::test

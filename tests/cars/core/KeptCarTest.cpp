/*
 * Tests the one car that the car manager keeps while scenes change between garage, track and car
 * list. The fixture builds a car with a seated driver in the garage, hands it to the manager and
 * marks it to survive loads. The tests then load scenes or hand over another car, and check
 * whether the kept car is restored, reset or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/SortingGroup.h"
#include "src/cars/core/CarManager.h"
#include "src/cars/core/CarSounds.h"
#include "src/cars/core/HeroAnimation.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::RigidbodyType2D;

class KeptCarTest : public CarsTest {
protected:
    KeptCarTest() {
        // The name is captured by value, so the callback can outlive the loop variable.
        for (const char* name : {"OutDoorHD", "Garage_City", "City_City"}) AddScene(name, [this, name] {
            if (std::string(name) == "City_City") MakeRoad(-100, 100);
        });
        LoadThroughCars("Garage_City");
        car = MakeCar({0, 0});
        engine::GameObject* hero = engine::GameObject::Create("Driver", car->transform()->Find("Hero"));
        driver = hero->AddComponent<core::HeroAnimation>();
        // Order 7 and position (3, 2) are the values the round trip must bring back, so they are
        // set before the manager takes the car.
        driver->sortingGroup->sortingOrder = 7;
        car->transform()->SetPosition({3, 2, 0});
        carManager->SetCarInMemory(car);
        carManager->currentCarView = car->GetComponent<core::CarView>();
        engine::DontDestroyOnLoad(car);
        car->GetComponent<core::CarWheel>()->SetEnabled(false);
    }
    engine::GameObject* car = nullptr;
    core::HeroAnimation* driver = nullptr;
};

TEST_F(KeptCarTest, GarageToTrackToGarageBringsTheCarBackAtRestWhereItLeft) {
    core::CarScenesManager::onTrackLoad.Raise(); // the race button
    car->SetActive(false);                       // the garage hides it
    LoadThroughCars("City_City");
    ASSERT_TRUE(car);
    carManager->SetupCarComponents(car, true, false);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_TRUE(car->GetComponent<core::CarWheel>()->enabled());
    // Leaves the car somewhere else for 30 live frames, so that a later match with (3, 2) comes
    // from a restore.
    car->transform()->SetPosition({40, 1.5f, 0});
    StepFrames(30);
    // The finish takes the driver's holder out of the car and raises its order.
    engine::Transform* holder = driver->transform()->parent();
    holder->SetParent(nullptr, true);
    driver->sortingGroup->sortingOrder = 100;
    LoadThroughCars("Garage_City");
    ASSERT_TRUE(car);
    EXPECT_NEAR(car->transform()->position().x, 3, 1e-3f);
    EXPECT_NEAR(car->transform()->position().y, 2, 1e-3f);
    auto* body = car->GetComponent<engine::Rigidbody2D>();
    // Static bodies on the car and its wheels keep it at rest in the garage, whatever speed it had
    // on the track.
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Static);
    for (auto& joint : car->GetComponent<core::CarWheel>()->wheels)
        EXPECT_EQ(joint->connectedBody()->bodyType(), RigidbodyType2D::Static);
    EXPECT_EQ(holder->parent(), car->transform()) << "the driver is seated again";
    EXPECT_EQ(driver->sortingGroup->sortingOrder, 7);
}

TEST_F(KeptCarTest, TheCarListDropsTheCarAndItsKey) {
    engine::Ref<engine::GameObject> kept(car);
    carManager->currentCarKey = "01_Red";
    // Even a car marked to survive loads goes here, along with its key, the view instance and the
    // main texture.
    LoadThroughCars("OutDoorHD");
    EXPECT_FALSE(kept) << "destroyed";
    EXPECT_TRUE(carManager->currentCarKey.empty());
    EXPECT_FALSE(core::CarView::instance);
    EXPECT_FALSE(core::CarView::mainTexture);
}

TEST_F(KeptCarTest, KeepingANewCarDestroysTheOldOne) {
    engine::Ref<engine::GameObject> first(car);
    engine::Ref<engine::GameObject> other(MakeCar({20, 0}));
    carManager->SetCarInMemory(other.get());
    // The frame gives the destruction time to take effect before the references are read.
    StepFrame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(other);
}

TEST_F(KeptCarTest, GarageModeSilencesTheEngineAndDisablesDriving) {
    core::CarScenesManager::onTrackLoad.Raise();
    auto* sounds = car->GetComponent<core::CarSounds>();
    // Set on first, so that the false read below shows the setup call at work.
    sounds->SetStartedEngine(true);
    carManager->SetupCarComponents(car, false, true);
    EXPECT_FALSE(sounds->startedEngine());
    EXPECT_FALSE(car->GetComponent<core::CarWheel>()->enabled());
}

} // namespace
} // namespace cars::test

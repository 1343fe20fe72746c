#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "src/cars/list/StartScreen.h"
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
    EXPECT_FLOAT_EQ(road1->transform()->position().x, -500);
    EXPECT_EQ(tilling->housesCount, 0) << "houses first move at 165";
    cam->transform()->SetPosition({165, 0, 0});
    StepFrame();
    EXPECT_EQ(tilling->housesCount, 1);
    EXPECT_FLOAT_EQ(houses0->transform()->position().x, 0);
    EXPECT_FLOAT_EQ(houses1->transform()->position().x, 330);
    EXPECT_FLOAT_EQ(houses1->transform()->position().y, 4);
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
        car->SetActive(i == 0);
        list->cars.emplace_back(car);
    }
    list->changeCar();
    list->changeCar();
    EXPECT_EQ(list->current, 2);
    list->cars[2]->transform()->SetPosition({7, 1, 0});
    list->changeCar();
    EXPECT_EQ(list->current, 0);
    EXPECT_FALSE(list->cars[2]->activeSelf());
    EXPECT_TRUE(list->cars[0]->activeSelf());
    EXPECT_EQ(list->cars[0]->transform()->position(), engine::Vector3(7, 4, 0));
}

} // namespace
} // namespace cars::test

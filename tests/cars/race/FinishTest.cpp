/*
 * Plays the end of a race in a small scene and checks what EndOfRace does to the car, the driver,
 * the fireworks and the photo. The fixture builds the scene first and the car after it, then hands
 * the car to the car manager and lets a few frames pass. Cross feeds the car's collider to the
 * trigger handler, which takes control from the player. EndPointReached then starts a timed finale
 * that releases the driver, lights the rockets and, after MakePhoto, ends in the garage scene. The
 * disableComponents event is static, so it is cleared both before the tests subscribe and on
 * teardown.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "src/appstate/UserPreferences.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/race/FinishFireworks2.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;
using race::EndOfRace;

class FinishTest : public CarsTest {
protected:
    FinishTest() {
        // This scene has no builder, but it must be registered because the finale loads it at the
        // end.
        AddScene("Garage_City");
        // The builder runs when the scene is loaded, so finish and fireworks stay null until
        // LoadThroughCars below.
        AddScene("City_City", [this] {
            MakeRoad(-100, 300);
            GameObject* cam = GameObject::Create("Main Camera");
            cam->tag = "MainCamera";
            cam->transform()->SetPosition({0, 1, -10});
            cam->AddComponent<engine::Camera>();
            GameObject* finishObject = GameObject::Create("Finish");
            finishObject->transform()->SetPosition({20, 0, 0});
            auto* trigger = finishObject->AddComponent<engine::BoxCollider2D>();
            trigger->SetSize({1, 20});
            trigger->SetIsTrigger(true);
            // EndOfRace is added while its object is inactive, so heroPosition and image are set
            // before it is activated further down.
            finishObject->SetActive(false);
            finish = finishObject->AddComponent<EndOfRace>();
            GameObject* spot = GameObject::Create("HeroSpot");
            spot->transform()->SetPosition({60, 4, 0});
            finish->heroPosition = spot->transform();
            GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("PhotoCanvas");
            canvas->AddComponent<engine::Canvas>();
            GameObject* frame = GameObject::CreateWith<engine::RectTransform>("Frame", canvas->transform());
            GameObject* picture = GameObject::CreateWith<engine::RectTransform>("Photo", frame->transform());
            finish->image = picture->AddComponent<engine::RawImage>();
            // The photo frame starts hidden, so the finale test can tell that MakePhoto shows it.
            frame->SetActive(false);
            finishObject->SetActive(true);
            GameObject* fireworksObject = GameObject::Create("Fireworks");
            fireworks = fireworksObject->AddComponent<race::FinishFireworks2>();
            GameObject* rocket = GameObject::Create("Rocket", fireworksObject->transform());
            rocket->SetActive(false);
            // The null entry makes sure that an empty slot in the list does not stop the rocket
            // beside it from being lit.
            fireworks->partciles = {rocket, nullptr};
        });
        LoadThroughCars("City_City");
        car = MakeCar({0, 0});
        GameObject* driver = GameObject::Create("Driver", car->transform()->Find("Hero"));
        hero = driver->AddComponent<core::HeroAnimation>();
        wheel = car->GetComponent<core::CarWheel>();
        wheel->heroAnimation = hero;
        carManager->SetCarInMemory(car);
        engine::DontDestroyOnLoad(car);
        StepFrames(3);
        // Clearing after the stepped frames drops whatever subscribed during start-up, so the
        // counter is the one listener left.
        EndOfRace::disableComponents.Clear();
        EndOfRace::disableComponents.Add([this] { ++disabled; });
    }
    ~FinishTest() override { EndOfRace::disableComponents.Clear(); }

    // Calls the handler directly. The car stands at x 0 and the trigger at x 20, so no driving or
    // physics contact is needed.
    void Cross() { finish->OnTriggerEnter2D(car->GetComponent<engine::BoxCollider2D>()); }

    GameObject* car = nullptr;
    core::CarWheel* wheel = nullptr;
    core::HeroAnimation* hero = nullptr;
    EndOfRace* finish = nullptr;
    race::FinishFireworks2* fireworks = nullptr;
    int disabled = 0;
};

// The second crossing must change nothing. The finish count is compared with its value before the
// crossing, since the preferences may already hold earlier finishes. Ending control does not stop
// the car: the wheel component is disabled while its joint motors keep running at a fixed speed
// and torque.
TEST_F(FinishTest, CrossingTheLineOnceEndsControlCountsAndRaisesTheEventOnce) {
    const int before = UserPreferences::Instance()->trackFinishCount();
    Cross();
    Cross();
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(UserPreferences::Instance()->trackFinishCount(), before + 1);
    EXPECT_FALSE(wheel->enabled()) << "the child's control ends";
    for (auto& joint : wheel->wheels) {
        EXPECT_TRUE(joint->useMotor());
        EXPECT_FLOAT_EQ(joint->motor().motorSpeed, -1000);
        EXPECT_FLOAT_EQ(joint->motor().maxMotorTorque, 2000);
    }
}

TEST_F(FinishTest, TheAutoPilotTakesTheCarsSpeedInHand) {
    struct Case {
        engine::Vector2 position, velocity;
        engine::Vector2 expected;
    };
    auto* body = car->GetComponent<engine::Rigidbody2D>();
    // Horizontal speed is held between 0 and 30, so -5 becomes 0 and 45 becomes 30. In the third
    // case the car is at height 50 and rising at 8, so its vertical speed is turned to -8, while
    // its horizontal 10 lies within the limits and is kept.
    for (Case c : {Case{{0, 1}, {-5, 0}, {0, 0}}, Case{{0, 1}, {45, 0}, {30, 0}}, Case{{0, 50}, {10, 8}, {10, -8}}}) {
        // A finished race ignores further crossings, so the flag and the wheel are put back before
        // each case.
        finish->_isFinished = false;
        wheel->SetEnabled(true);
        body->SetPosition(c.position);
        body->SetVelocity(c.velocity);
        Cross();
        EXPECT_NEAR(body->velocity().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(body->velocity().y, c.expected.y, 1e-4f);
    }
}

// Times count from EndPointReached. The driver leaves the car at about 2 s, checked at 1.9 and
// 2.1. The rockets follow 1.3 + 0.87 s later, at about 4.17 s, checked at 4.1 and 4.4. A changed
// delay in the finale means moving these steps too.
TEST_F(FinishTest, TheFinaleRunsOnTheClockFromTheEndPointToTheGarage) {
    Cross();
    StepSeconds(1);
    finish->EndPointReached();
    engine::Transform* holder = hero->transform()->parent();
    StepSeconds(1.9f);
    EXPECT_EQ(holder->parent(), car->transform()) << "still seated while the camera glides";
    StepSeconds(0.2f);
    EXPECT_EQ(holder->parent(), nullptr) << "the driver's holder is out of the car";
    engine::GameObject* rocket = fireworks->partciles[0].get();
    StepSeconds(2.0f);
    EXPECT_FALSE(rocket->activeSelf());
    StepSeconds(0.3f);
    EXPECT_TRUE(rocket->activeSelf()) << "fireworks once the driver reached the spot (1.3 + 0.87 s)";
    // 60 is the x of HeroSpot in the fixture's scene.
    EXPECT_NEAR(holder->position().x, 60, 0.01f);
    EXPECT_NEAR(holder->localScale().x, 0.6f, 0.01f);
    EXPECT_EQ(hero->sortingGroup->sortingOrder, 100);
    // The driver's finish animation asks for the photo.
    finish->MakePhoto();
    ASSERT_TRUE(finish->photo);
    EXPECT_EQ(finish->photo->width(), 1024);
    EXPECT_EQ(finish->photo->height(), 768);
    EXPECT_EQ(finish->photo->name, "EndOfRace_screenshot");
    EXPECT_EQ(finish->image->texture(), finish->photo.get());
    EXPECT_TRUE(finish->image->transform()->parent()->gameObject()->activeSelf());
    // The garage is due 5.5 + 1 = 6.5 s after the photo, so 6.4 s is just too early and 6.7 s is
    // past it.
    StepSeconds(6.4f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "City_City") << "5.5 s then 1 s";
    StepSeconds(0.3f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage_City");
}

} // namespace
} // namespace cars::test

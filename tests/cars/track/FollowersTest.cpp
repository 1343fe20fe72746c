/*
 * Checks scenery that moves or places itself: an object keeping pace with the car, children
 * walking off, flying objects spread over the sky, track points set to a midpoint, and eyes that
 * follow the driver. Each test builds small objects by hand, sets the public fields and steps
 * time. Fields have to be filled before the component starts, which is why objects are held
 * inactive or the first frame is stepped last.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/track/Followers.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;

class FollowersTest : public CarsTest {};

TEST_F(FollowersTest, LevelFollowerKeepsWithTheCarBetweenItsBorders) {
    GameObject* parent = GameObject::Create("Piece");
    parent->transform()->SetPosition({100, 0, 0});
    GameObject* object = GameObject::Create("Moon", parent->transform());
    // The borders are worked out on activation from the limits and the parent's position, so the
    // limits must be in place first: 100 - 10 = 90 and 100 + 30 = 130.
    object->SetActive(false);
    object->transform()->SetLocalPosition({0, 20, 5});
    auto* follower = object->AddComponent<track::FollowScenode>();
    follower->leftHLimit = -10;
    follower->rightHLimit = 30;
    object->SetActive(true);
    EXPECT_EQ(follower->leftBorder.x, 90);
    EXPECT_EQ(follower->rightBorder.x, 130);
    StepFrames(3);
    EXPECT_EQ(object->transform()->position().x, 100) << "stays while there is no car";

    GameObject* car = MakeCar({50, 0});
    struct Case {
        float carX, expected;
    };
    // The car's x is clamped to the borders: 50 lies left of them and gives 90, 110 is followed as
    // it is, and 500 stops at 130.
    for (const Case c : {Case{50, 90}, Case{110, 110}, Case{500, 130}}) {
        car->transform()->SetPosition({c.carX, 1.1f, 0});
        StepFrames(2);
        EXPECT_NEAR(object->transform()->position().x, c.expected, 1e-3f) << c.carX;
        EXPECT_EQ(object->transform()->position().y, 20);
    }
}

TEST_F(FollowersTest, SnowChildrenLeaveOnlyOnce) {
    GameObject* kid = GameObject::Create("Kid");
    auto* kids = kid->AddComponent<track::SnowKidsAnimation>();
    kids->movePoint = {10, 0};
    kids->Move();
    StepSeconds(5);
    const float halfway = kid->transform()->localPosition().x;
    // Called in mid-walk: the child must go on from where it is and not start again.
    kids->Move();
    StepSeconds(0.1f);
    EXPECT_GT(kid->transform()->localPosition().x, halfway) << "the second call does not restart the walk";
    // The reference turns false once the object is destroyed, so the end of the walk can be
    // checked without touching a dead pointer.
    engine::Ref<GameObject> held(kid);
    StepSeconds(5.1f);
    EXPECT_FALSE(held);
}

TEST_F(FollowersTest, FlyingObjectsStandAStepApartInShuffledOrder) {
    auto* generator = GameObject::Create("Sky")->AddComponent<track::FlyingObjectsGenerator>();
    std::vector<GameObject*> objects;
    for (const char* name : {"Kite", "Plane", "Bird"}) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        objects.push_back(o);
        generator->flyingObjects.emplace_back(o);
    }
    generator->spawnPositionY = 30;
    generator->spawnPositionRangeY = 5;
    // Set before the first frame, because the layout is made when the generator starts.
    generator->initializeOnStart = true;
    StepFrame();
    std::vector<float> xs;
    for (GameObject* o : objects) {
        EXPECT_TRUE(o->activeSelf());
        const engine::Vector3 p = o->transform()->position();
        EXPECT_GE(p.y, 25);
        EXPECT_LE(p.y, 35);
        EXPECT_EQ(p.z, 10);
        xs.push_back(p.x);
    }
    // Which object gets which place is random, so the positions are sorted first; together they
    // must be 0, 40 and 80, a step of 40 starting from zero.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{0, 40, 80}));
}

TEST_F(FollowersTest, MidpointKeeperPutsBothEndsHalfway) {
    GameObject* holder = GameObject::Create("Track");
    auto* fix = holder->AddComponent<track::FixTrack>();
    auto make = [&](float x, float y) {
        GameObject* p = GameObject::Create("Point", holder->transform());
        p->transform()->SetPosition({x, y, 0});
        return p->transform();
    };
    fix->point1 = make(0, 0);
    fix->point2 = make(10, 4);
    fix->startPoint = make(-5, -5);
    fix->endPoint = make(7, 7);
    StepFrame();
    // Halfway between (0, 0) and (10, 4) is (5, 2). Both ends began elsewhere, so they must have
    // been moved.
    EXPECT_EQ(fix->startPoint->position(), (engine::Vector3{5, 2, 0}));
    EXPECT_EQ(fix->endPoint->position(), (engine::Vector3{5, 2, 0}));
}

TEST_F(FollowersTest, EyesLookAtTheDriverWithinTheirSockets) {
    GameObject* car = MakeCar({20, 0});
    // The driver sits under the car's Hero child and is registered on the wheel as its hero
    // animation, giving the eyes a driver to look for.
    GameObject* driver = GameObject::Create("Driver", car->transform()->Find("Hero"));
    car->GetComponent<core::CarWheel>()->heroAnimation = driver->AddComponent<core::HeroAnimation>();
    GameObject* face = GameObject::Create("Eyes");
    GameObject* socket = GameObject::Create("Socket", face->transform());
    GameObject* pupil = GameObject::Create("Pupil", socket->transform());
    auto* eyes = face->AddComponent<track::StalkingEye>();
    eyes->eyes.push_back({socket->transform(), pupil->transform(), 0.3f});
    StepFrames(3);
    // The driver is some 20 units away, far beyond the socket, so the pupil is pushed out to the
    // full radius of 0.3.
    EXPECT_NEAR(engine::Vector3::Distance(pupil->transform()->position(), socket->transform()->position()), 0.3f, 1e-4f);
    EXPECT_GT(pupil->transform()->position().x, 0) << "looks toward the car on the right";
}

} // namespace
} // namespace cars::test

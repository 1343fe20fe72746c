/*
 * Checks the ground trails that wheels leave, first on a lone wheel, then on cars built by the
 * shared scene helper. The lone wheel is driven by setting its velocity and stepping frames: the
 * ground sensor and the heading decide when the track's current segment begins and ends, and the
 * tests read the segment and its two lines. The car tests count the tracks found on the wheel
 * bodies after the activator, or the car being enabled, has fitted them. The direction flag and
 * the car's trail hook are static, so fixtures and tests put them back for whatever runs next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TrailRenderer.h"
#include "src/cars/race/CarWheelSleighActivator.h"
#include "src/cars/race/SleighDirection.h"
#include "src/cars/race/SleighFixRotation.h"
#include "src/cars/race/SleighOnGround.h"
#include "src/cars/race/SleighTrack.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;
using race::SleighTrack;
using race::SleighTrackSegment;

constexpr float kRadius = 0.4f;

// A lone wheel on a long flat road, fitted with a runner trail the way a car's wheel is.
class RunnerTrailsTest : public CarsTest {
protected:
    RunnerTrailsTest() {
        // The flag is static and outlives a test, so each fixture starts by setting it to a known
        // value.
        race::SleighDirection::canUpdateDirection = true;
        // Trails take their points in the render module's after-LateUpdate pass.
        engine::InstallRenderModule(engine.runtime(), std::make_unique<engine::HeadlessBackend>(320, 240));
        MakeRoad(-200, 400);
        wheel = GameObject::Create("Wheel");
        // The road is at y 0, so a centre at 0.42 leaves a gap of 0.02 and the wheel drops onto
        // the road instead of starting inside it.
        wheel->transform()->SetPosition({0, kRadius + 0.02f, 0});
        wheel->AddComponent<engine::CircleCollider2D>()->SetRadius(kRadius);
        body = wheel->AddComponent<engine::Rigidbody2D>();
        direction = wheel->AddComponent<race::SleighDirection>();
        ground = wheel->AddComponent<race::SleighOnGround>();
        track = wheel->AddComponent<SleighTrack>();
        GameObject* front = GameObject::Create("front", wheel->transform());
        front->AddComponent<race::SleighFixRotation>();
        GameObject* back = GameObject::Create("back", wheel->transform());
        // The front point stays at the wheel's centre and this one is lowered by a radius to where
        // the wheel meets the road. That is why the tests expect front line heights near 0.4 and
        // back line heights near 0.
        back->transform()->SetPosition(back->transform()->position() + engine::Vector3(0, -kRadius, 0));
        back->AddComponent<race::SleighFixRotation>();
        // Both headings share the same two points here, so turning round does not move the ends of
        // the trail.
        track->SetForwardFrontPoint(front->transform());
        track->SetBackwardFrontPoint(front->transform());
        track->SetForwardBackPoint(back->transform());
        track->SetBackwardBackPoint(back->transform());
    }
    // Drives the wheel by resetting the horizontal speed before each frame, so friction cannot
    // wear it down. The vertical speed is passed through unchanged, which leaves gravity and road
    // contact at work. A speed of 0 simply lets the wheel settle.
    void Roll(float seconds, float speed) {
        for (float t = 0; t < seconds; t += engine::test::HeadlessRuntime::kFrame) {
            body->SetVelocity({speed, body->velocity().y});
            StepFrame();
        }
    }
    // Reads the running number from the segment's name: "TrackSegment_7" gives 7. The tests
    // compare numbers relative to an earlier segment and do not assume where counting starts. A
    // name with no digits after the prefix makes std::stoi throw.
    static int Counter(const SleighTrackSegment* segment) {
        const std::string& name = segment->gameObject()->name;
        return std::stoi(name.substr(std::string("TrackSegment_").size()));
    }

    GameObject* wheel = nullptr;
    engine::Rigidbody2D* body = nullptr;
    race::SleighDirection* direction = nullptr;
    race::SleighOnGround* ground = nullptr;
    SleighTrack* track = nullptr;
};

TEST_F(RunnerTrailsTest, OnTheRoadOneSegmentFollowsTheWheelAndItsLinesLieOnTheSnow) {
    Roll(0.3f, 0);
    ASSERT_TRUE(ground->IsOnGround());
    SleighTrackSegment* segment = track->currentSegment();
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->gameObject()->name.rfind("TrackSegment_", 0), 0u);
    // The segment has no parent, so it has to follow the wheel by other means than the hierarchy,
    // and it can stay behind once it ends.
    EXPECT_EQ(segment->transform()->parent(), nullptr);
    Roll(2, 5);
    EXPECT_EQ(track->currentSegment(), segment) << "rolling on keeps the same segment";
    const engine::TrailRenderer* front = segment->frontTrail();
    const engine::TrailRenderer* back = segment->backTrail();
    // About 10 units at one point per 0.4 units.
    EXPECT_GE(front->positionCount(), 20);
    // Two seconds at speed 5 cover 10 units, and 10 / 0.4 is 25 points, so the range allows five
    // either way.
    EXPECT_LE(front->positionCount(), 30);
    for (int i = 0; i < front->positionCount(); ++i) {
        EXPECT_NEAR(front->GetPosition(i).y, kRadius, 0.1f) << i;
        EXPECT_NEAR(back->GetPosition(i).y, 0, 0.15f) << i;
    }
    // With points 0.4 apart, the newest one may trail the wheel by nearly a whole step, hence a
    // tolerance of 0.5.
    EXPECT_NEAR(front->GetPosition(front->positionCount() - 1).x, wheel->transform()->position().x, 0.5f);
    // An infinite lifetime means points do not fade with age, so the line stays as long as its
    // segment does.
    EXPECT_TRUE(std::isinf(front->time));
    EXPECT_EQ(back->sharedMaterial()->GetFloat("_StencilMask"), 1.0f);
}

TEST_F(RunnerTrailsTest, LiftOffEndsTheSegmentAndLandingStartsTheNextOne) {
    Roll(1, 3);
    SleighTrackSegment* first = track->currentSegment();
    ASSERT_NE(first, nullptr);
    const int number = Counter(first);
    body->SetVelocity({3, 8});
    // The frame limit turns a wheel that fails to lift off into a failed assertion below instead
    // of an endless loop. The landing loop is bounded for the same reason.
    for (int i = 0; i < 120 && ground->IsOnGround(); ++i) StepFrame();
    ASSERT_FALSE(ground->IsOnGround());
    EXPECT_EQ(track->currentSegment(), nullptr) << "the segment ends on the frame of lift-off";
    EXPECT_TRUE(first->isEnded());
    EXPECT_FALSE(first->parentConstraint()->constraintActive());
    // Position and point count are recorded while the wheel is airborne, to be compared after the
    // next segment has been rolled out.
    const engine::Vector3 lying = first->transform()->position();
    const int points = first->frontTrail()->positionCount();
    for (int i = 0; i < 300 && !ground->IsOnGround(); ++i) StepFrame();
    ASSERT_TRUE(ground->IsOnGround());
    // The loop stops as soon as the ground flag turns true, so one more frame is given for the
    // track to have its new segment.
    StepFrame();
    SleighTrackSegment* second = track->currentSegment();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Counter(second), number + 1);
    Roll(1, 3);
    EXPECT_EQ(first->transform()->position(), lying) << "an ended segment stays where it was left";
    EXPECT_EQ(first->frontTrail()->positionCount(), points) << "and its lines stop growing";
}

TEST_F(RunnerTrailsTest, TurningRoundOnTheGroundEndsTheSegmentAndTheNextStartsAFrameLater) {
    Roll(1, 3);
    SleighTrackSegment* first = track->currentSegment();
    ASSERT_NE(first, nullptr);
    // The wheel stays on the road throughout, so the change of heading is what ends the segment.
    // The first frame closes it and leaves none current, and the second opens the next, numbered
    // one higher.
    direction->SwitchDirrection();
    StepFrame();
    EXPECT_EQ(track->currentSegment(), nullptr);
    EXPECT_TRUE(first->isEnded());
    StepFrame();
    ASSERT_NE(track->currentSegment(), nullptr);
    EXPECT_EQ(Counter(track->currentSegment()), Counter(first) + 1);
}

TEST_F(RunnerTrailsTest, ABrakedWheelAtAStandstillTurnsRound) {
    struct Case {
        float speed;
        bool brakeHeld;
        bool flips;
    };
    // A held brake turns the wheel at speed 0 and still at 0.4, but not at 2. Without the brake,
    // even a standing wheel keeps its heading.
    const Case cases[] = {{0, true, true}, {0.4f, true, true}, {2, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // The flag is inverted relative to the brake: false stands for a held brake, and that is
        // the state in which a slow wheel turns round.
        race::SleighDirection::canUpdateDirection = !c.brakeHeld;
        body->SetVelocity({c.speed, 0});
        // Headings carry over between cases, so each one is compared with the heading just before
        // its own update. Update is called directly, leaving no physics step to alter the speed
        // set above.
        const auto before = direction->Direction();
        direction->Update();
        EXPECT_EQ(direction->Direction() != before, c.flips);
    }
    race::SleighDirection::canUpdateDirection = true;
}

TEST_F(RunnerTrailsTest, EndedSegmentsAreDroppedOnlyOnceTheWheelIsFarAway) {
    Roll(0.5f, 0);
    SleighTrackSegment* segment = track->currentSegment();
    ASSERT_NE(segment, nullptr);
    // The reference reads null once the segment is destroyed, whereas the raw pointer would be
    // left dangling and could not be tested.
    engine::Ref<SleighTrackSegment> ended = segment;
    direction->SwitchDirrection();
    StepFrame();
    ASSERT_TRUE(segment->isEnded());
    // This is more than twice the 7.2 seconds that suffice for a check further down, so the
    // segment has been examined and kept because the wheel is still beside it.
    StepSeconds(15);
    EXPECT_NE(ended.get(), nullptr) << "within 20 units it survives every check";
    // Transform and body are moved together, so the wheel is 30 units from the segment, beyond the
    // limit of 20, whichever of the two is read.
    wheel->transform()->SetPosition({30, kRadius + 0.02f, 0});
    body->SetPosition({30, kRadius + 0.02f});
    StepSeconds(7.2f);
    EXPECT_EQ(ended.get(), nullptr) << "the first check after the wheel left drops it";
}

TEST_F(RunnerTrailsTest, ASegmentOutlivingItsTrackStillClearsItselfAway) {
    Roll(0.5f, 0);
    engine::Ref<SleighTrackSegment> ended = track->currentSegment();
    ASSERT_NE(ended.get(), nullptr);
    direction->SwitchDirrection();
    StepFrame();
    // The track goes while the segment, an object of its own without a parent, remains. It must
    // therefore notice by itself that the wheel is now 40 units away.
    engine::Object::Destroy(track);
    body->SetPosition({40, kRadius + 0.02f});
    StepSeconds(7.2f);
    EXPECT_EQ(ended.get(), nullptr);
}

TEST_F(RunnerTrailsTest, RoadPiecesThatOverlapKeepTheWheelOnTheGround) {
    MakeRoad(0.2f, 50); // a second piece joining under the wheel
    Roll(0.5f, 0);
    ASSERT_TRUE(ground->IsOnGround());
    // In one second the wheel goes from x 0 to about 3, passing the second piece's start at 0.2
    // with the first road still beneath it. Contacts with two roads may then come and go
    // separately, and losing one must not read as lift-off.
    Roll(1, 3);
    EXPECT_TRUE(ground->IsOnGround());
    body->SetVelocity({0, 8});
    for (int i = 0; i < 60 && ground->IsOnGround(); ++i) StepFrame();
    EXPECT_FALSE(ground->IsOnGround()) << "off the last road piece the wheel is in the air";
}

// The activator fits trails on the car's wheel bodies by how many wheel joints the car has.
class SleighActivatorTest : public CarsTest {};

TEST_F(SleighActivatorTest, WheelCountDecidesWhichWheelsGetTrails) {
    struct Case {
        int joints;
        int fitted;
    };
    // The result does not simply grow with the count: two and three joints fit every wheel, four
    // fit just two of them, and one or five fit none.
    const Case cases[] = {{1, 0}, {2, 2}, {3, 3}, {4, 2}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joints);
        GameObject* car = MakeCar({static_cast<float>(c.joints) * 20, 1});
        auto* carWheel = car->GetComponent<core::CarWheel>();
        // The car comes with two wheels. For one joint the list is cut short, although the second
        // joint component stays on the car; for three or more the loop below adds the missing
        // wheels.
        carWheel->wheels.resize(std::min<size_t>(carWheel->wheels.size(), static_cast<size_t>(c.joints)));
        for (int i = static_cast<int>(carWheel->wheels.size()); i < c.joints; ++i) {
            GameObject* extra = GameObject::Create("Extra", car->transform());
            extra->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
            auto* joint = car->AddComponent<engine::WheelJoint2D>();
            joint->SetConnectedBody(extra->AddComponent<engine::Rigidbody2D>());
            carWheel->wheels.emplace_back(joint);
        }
        auto* activator = car->AddComponent<race::CarWheelSleighActivator>();
        activator->AddSleighTracks();
        activator->AddSleighTracks(); // a second call adds nothing
        // Counting components instead of wheels exposes double fitting: if the second call added
        // tracks again, the two-joint case would give 4 instead of 2.
        int tracks = 0;
        for (auto& joint : carWheel->wheels)
            tracks += static_cast<int>(joint->connectedBody()->gameObject()->GetComponents<SleighTrack>().size());
        EXPECT_EQ(tracks, c.fitted);
        activator->RemoveSleighTracks();
        // The frame lets removals that wait for its end take effect before the wheels are
        // searched.
        StepFrame();
        for (auto& joint : carWheel->wheels) {
            GameObject* w = joint->connectedBody()->gameObject();
            EXPECT_EQ(w->GetComponent<SleighTrack>(), nullptr);
            EXPECT_EQ(w->GetComponent<race::SleighOnGround>(), nullptr);
            EXPECT_EQ(w->transform()->Find("front"), nullptr);
        }
        engine::Object::Destroy(car);
        StepFrame();
    }
}

TEST_F(SleighActivatorTest, AWheelGetsItsWidthPointsAndColoursFromItsSize) {
    GameObject* car = MakeCar({0, 1});
    auto* activator = car->AddComponent<race::CarWheelSleighActivator>();
    GameObject* w = car->GetComponent<core::CarWheel>()->wheels[0]->connectedBody()->gameObject();
    const auto item = activator->BuildSleighItem(w);
    // The diameter comes from the car's wheel radius of 0.4. At scale 1 it is 0.8, giving a trail
    // width of 0.84 and a back point 0.4 below the centre, right at the wheel's bottom.
    const float d = 2 * 0.4f * w->transform()->localScale().x;
    EXPECT_NEAR(item.track->TrackWidth(), d * 1.05f, 1e-5f);
    const engine::Vector3 centre = w->transform()->position();
    EXPECT_NEAR(engine::Vector3::Distance(item.front->transform()->position(), centre), 0, 1e-4f);
    EXPECT_NEAR(item.back->transform()->position().y, centre.y - (d - 0.4f), 1e-4f);
    EXPECT_EQ(item.track->ForwardBackPoint(), item.back->transform());
    EXPECT_EQ(item.track->BackgroundSortingOrder(), -1);
    EXPECT_EQ(item.track->ForegroundSortingOrder(), 6);
    EXPECT_NEAR(item.track->ForegroundTrailColor().g, 253.0f / 255, 1e-5f);
    EXPECT_NEAR(item.track->BackgroundTrailColor().r, 210.0f / 255, 1e-5f);
    EXPECT_EQ(item.track->TrailMaterial()->GetFloat("_StencilMask"), 2.0f);
}

// The car fits its trails itself: on being enabled on the winter track, and it takes them off
// whenever it is disabled.
class SleighTrailsWiringTest : public CarsTest {
protected:
    SleighTrailsWiringTest() { race::InstallSleighTrails(); }
    // The hook is static on the car wheel class, so clearing it keeps cars made by other tests
    // from fitting trails.
    ~SleighTrailsWiringTest() override { core::CarWheel::sleighTrails = {}; }
    static int Trails(const core::CarWheel& car) {
        int n = 0;
        for (const auto& joint : car.wheels)
            n += static_cast<int>(joint->connectedBody()->gameObject()->GetComponents<SleighTrack>().size());
        return n;
    }
};

TEST_F(SleighTrailsWiringTest, OnlyTheChristmasTrackFitsTrailsAndDisablingTakesThemOff) {
    struct Case {
        const char* scene;
        int trails;
    };
    // Neither half of the name is enough: "City" and "City_Halloween" share the beginning,
    // "Garage_Christmas" shares the ending, and none of them fits trails.
    const Case cases[] = {{"City_Christmas", 2}, {"City", 0}, {"City_Halloween", 0}, {"Garage_Christmas", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::Ref<core::CarWheel> car;
        // The scene's build function writes to this case's local reference, so the load has to
        // finish before the iteration ends.
        AddScene(c.scene, [&car] { car = MakeCar({0, 1})->GetComponent<core::CarWheel>(); });
        LoadThroughCars(c.scene);
        ASSERT_TRUE(car.get());
        // Loading may already have fitted trails, so the car is first disabled and checked to be
        // bare. The count after enabling then belongs to that call alone.
        car->SetEnabled(false);
        StepFrame();
        EXPECT_EQ(Trails(*car), 0);
        car->SetEnabled(true);
        // Read without stepping a frame: fitting happens inside the enabling call, while removal
        // is given a frame before it is checked.
        EXPECT_EQ(Trails(*car), c.trails);
        car->SetEnabled(true); // enabling twice fits nothing more
        EXPECT_EQ(Trails(*car), c.trails);
        car->SetEnabled(false);
        StepFrame();
        EXPECT_EQ(Trails(*car), 0);
        for (const auto& joint : car->wheels) EXPECT_EQ(joint->connectedBody()->transform()->Find("back"), nullptr);
    }
}

} // namespace
} // namespace cars::test

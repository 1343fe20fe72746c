// The Christmas sleigh ride through the real app, headless, driven through input only: the cars
// start screen turned to the winter garage, its car list, a sleigh, the garage, the snowy track
// held on the right half until the finish with Santa flying along and runner trails behind the
// runners, the garage again, and back to the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/garage/Garage.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/race/SleighTrack.h"
#include "src/cars/race/SleighTrackSegment.h"
#include "src/cars/track/Followers.h"
#include "src/cars/track/SantaController.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"
#include "tests/app/e2e/CarsRoadFixture.h"
#include "tests/app/e2e/RoadSupport.h"

namespace {

class CarsWinterRoad : public road::CarsRoadFixture {
protected:
    // The track's shuffle is seeded by the clock; a fixed seed lays the same track on every run.
    CarsWinterRoad() { engine::SeedSource::Set([] { return kTrackSeed; }); }
    ~CarsWinterRoad() override { engine::SeedSource::Set(nullptr); }
    static int kTrackSeed;

    // The screen rectangle (bottom-left origin) around a world point, clipped to the screen.
    struct Box {
        int x0, y0, x1, y1;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    static Box Around(engine::Vector3 world, int half) {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        return {std::max(0, x - half), std::max(0, y - half), std::min(1280, x + half), std::min(720, y + half)};
    }
    // How much `box` changes when the renderers are hidden, with time frozen so nothing else moves.
    template <class R>
    float Shows(const std::vector<R*>& renderers, Box box) {
        if (box.empty()) return 0;
        engine::Time::SetTimeScale(0);
        app.StepFrame();
        const engine::PixelBuffer with = Frame();
        for (R* r : renderers) r->SetEnabled(false);
        app.StepFrame();
        const engine::PixelBuffer without = Frame();
        for (R* r : renderers) r->SetEnabled(true);
        engine::Time::SetTimeScale(1);
        if (const char* dump = std::getenv("CARS_ROAD_FRAMES")) engine::WritePngFile(with, std::string(dump) + "/winter.png");
        return Difference(with, without, box.x0, box.y0, box.x1, box.y1);
    }
    static std::vector<cars::track::SantaController*> Santas() {
        return engine::FindObjectsOfType<cars::track::SantaController>();
    }
};

int CarsWinterRoad::kTrackSeed = std::getenv("WINTER_SEED") ? std::atoi(std::getenv("WINTER_SEED")) : 7;

TEST_F(CarsWinterRoad, ChristmasGarageSleighRideWithSantaAndTrailsAndBack) {
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    ASSERT_TRUE(road::AcceptPrivacyNotice(app));
    Wait(1.5f);
    ASSERT_EQ(MenuSwipe::instance->gamePlatforms[static_cast<size_t>(MenuSwipe::currentId)]->GameName(), "cars");
    Tap({640, 390});
    Wait(0.6f);
    Tap({790, 178});
    ASSERT_TRUE(StepUntil([] { return Scene() == "cars_start"; })) << "still in " << Scene();
    Wait(2.5f);

    // The third car on the start screen is the winter garage's.
    engine::GameObject* next = engine::GameObject::Find("NextCar");
    engine::GameObject* start = engine::GameObject::Find("StartButton");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(start, nullptr);
    const engine::Vector2 startAt = ScreenOf(start->transform());
    for (int i = 0; i < 2; ++i) {
        Tap(ScreenOf(next->transform()));
        Wait(0.3f);
    }
    Tap(startAt);
    ASSERT_TRUE(StepUntil([] { return Scene() == "OutDoorHD_Christmas"; })) << "still in " << Scene();
    Wait(4.0f);
    Tap({640, 170});
    ASSERT_TRUE(StepUntil([] { return Scene() == "Garage_Christmas"; })) << "still in " << Scene();
    Wait(2.5f);
    ASSERT_TRUE(cars::core::CarView::instance);
    cars::garage::UIGarage* ui = cars::garage::UIGarage::instance.get();
    ASSERT_NE(ui, nullptr);
    for (int i = 0; i < 3; ++i) {
        Tap(ScreenOf(ui->rightArrow->transform()));
        Wait(1.3f);
    }
    Wait(0.5f);
    Tap(ScreenOf(ui->raceButton->transform()));
    ASSERT_TRUE(StepUntil([] { return Scene() == "City_Christmas"; })) << "still in " << Scene();
    Wait(5.0f);

    cars::core::CarWheel* car = cars::core::CarWheel::instance.get();
    ASSERT_NE(car, nullptr);
    ASSERT_GE(car->wheels.size(), 2u);
    for (const auto& joint : car->wheels)
        EXPECT_NE(joint->connectedBody()->gameObject()->GetComponent<cars::race::SleighTrack>(), nullptr)
            << "the runners carry trails on the winter track";
    ASSERT_TRUE(cars::track::FollowPoint::Instance);
    EXPECT_EQ(cars::track::FollowPoint::Instance->transform()->parent(), car->transform()) << "Santa's place rides with the car";

    // Hold the right half until the finish; on the way look once at a following Santa and once at
    // the trails behind the car.
    app.TouchDown(0, {1200, 360});
    bool finished = false, sawSanta = false, sawTrails = false, santaFollowed = false;
    float santaShows = 0, trailsShow = 0;
    for (int frame = 0; frame < 20 * 90 && !finished; ++frame) {
        app.StepFrame(kCoarseFrame);
        cars::race::EndOfRace* finish = cars::race::EndOfRace::instance.get();
        finished = finish && finish->_isFinished;
        if (finished) break;
        for (cars::track::SantaController* santa : Santas()) {
            if (!santa->IsFollowing()) continue;
            santaFollowed = true;
            // Once he is well inside the view beside the car (he trails it while catching up).
            const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(santa->transform()->position());
            if (sawSanta || s.x < 100 || s.x > 1180 || s.y < 100 || s.y > 620) continue;
            sawSanta = true;
            santaShows = Shows(std::vector{santa->GetComponent<engine::SpriteRenderer>()},
                               Around(santa->transform()->position(), 40));
        }
        if (!sawTrails && car->transform()->position().x > 60) {
            sawTrails = true;
            std::vector<engine::TrailRenderer*> trails = engine::FindObjectsOfType<engine::TrailRenderer>();
            engine::Vector3 behind;
            int points = 0;
            for (engine::TrailRenderer* t : trails)
                if (t->positionCount() > 4) {
                    behind = t->GetPosition(t->positionCount() - 4);
                    points = t->positionCount();
                }
            ASSERT_GT(points, 4) << "trail lines grow behind the runners";
            trailsShow = Shows(trails, Around(behind, 30));
        }
    }
    app.TouchUp(0, {1200, 360});
    ASSERT_TRUE(finished) << "car at x " << car->transform()->position().x << " finish "
                          << (cars::race::EndOfRace::instance ? cars::race::EndOfRace::instance->transform()->position().x : -1.0f)
                          << " " << (cars::race::EndOfRace::instance ? cars::race::EndOfRace::instance->gameObject()->name : "");
    EXPECT_TRUE(santaFollowed) << "a Santa flew along with the fast sleigh";
    EXPECT_TRUE(sawSanta);
    EXPECT_GT(santaShows, 0.05f) << "Santa is drawn beside the car";
    EXPECT_TRUE(sawTrails);
    EXPECT_GT(trailsShow, 0.01f) << "the runner trails are drawn in the snow";

    // Back in the garage the car wears no trails any more.
    for (int i = 0; i < 40 && Scene() != "Garage_Christmas"; ++i) Wait(0.5f);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Garage_Christmas"; })) << "still in " << Scene();
    Wait(1.0f);
    car = cars::core::CarWheel::instance.get();
    ASSERT_NE(car, nullptr);
    for (const auto& joint : car->wheels)
        EXPECT_EQ(joint->connectedBody()->gameObject()->GetComponent<cars::race::SleighTrack>(), nullptr);

    BackFromGarageToMenu("OutDoorHD_Christmas");
}

} // namespace

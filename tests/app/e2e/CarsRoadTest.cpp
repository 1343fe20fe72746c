// The cars game's road through the real app, headless, driven through input only: the cars tile
// (downloaded), the start screen, the car list, a tapped car, the garage, the race on the generated
// track held on the right half until the finish, the garage again, and back to the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "content/scenes/PlayroomContent.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DiskSpace.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "src/appstate/UserPreferences.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/garage/Garage.h"
#include "src/cars/list/StartScreen.h"
#include "src/cars/race/EndOfRace.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/SettingsPopup.h"
#include "src/shell/popups/ExitPopup.h"
#include "src/shell/menu/DownloadPopup.h"
#include "src/shell/popups/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "src/cars/race/TracksGenerator.h"
#include "src/cars/track/GooSlowdownCar.h"
#include "src/cars/track/LoopScript.h"
#include "src/cars/track/StarOnRoad.h"
#include "src/foundation/RandomizeExtensions.h"
#include "engine/ui/Text.h"
#include "tests/app/e2e/CarsRoadFixture.h"
#include "tests/app/e2e/RoadSupport.h"
#include "tests/support/HeadlessRuntime.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace {

class CarsRoad : public road::CarsRoadFixture {};

// The seed source decides which six of the ten candidate pieces the track generator lays. The
// first seed whose six hold candidate `must` and one of `anyOf`.
int SeedThatLays(int must, const std::vector<int>& anyOf) {
    std::vector<int> candidates(cars::race::TracksGenerator::kCandidates);
    std::iota(candidates.begin(), candidates.end(), 0);
    for (int seed = 1; seed < 1000; ++seed) {
        engine::SeedSource::Set([seed] { return seed; });
        const std::vector<int> order = RandomizeExtensions::RandomizeOrder(candidates);
        const auto laid = [&](int n) { return std::find(order.begin(), order.begin() + 6, n) != order.begin() + 6; };
        if (laid(must) && std::any_of(anyOf.begin(), anyOf.end(), laid)) {
            engine::SeedSource::Set(nullptr);
            return seed;
        }
    }
    engine::SeedSource::Set(nullptr);
    return 0;
}

// Fixes the seeds for the life of the scope; the default, clock-seeded source comes back after it.
struct FixedSeeds {
    explicit FixedSeeds(int seed) {
        engine::SeedSource::Set([seed] { return seed; });
        engine::Random::InitState(static_cast<std::uint32_t>(seed));
    }
    ~FixedSeeds() { engine::SeedSource::Set(nullptr); }
    FixedSeeds(const FixedSeeds&) = delete;
    FixedSeeds& operator=(const FixedSeeds&) = delete;
};

// What the car met on the track so far.
struct Met {
    bool loop = false, goo = false, pickup = false;
    void Look(const cars::race::TracksGenerator& track) {
        for (const auto& ref : track._trackPiecesPool) {
            const engine::GameObject* piece = ref.get();
            if (!piece) continue;
            for (const auto* l : piece->GetComponentsInChildren<cars::track::LoopScript>(true)) loop = loop || l->_inLoop;
            for (const auto* g : piece->GetComponentsInChildren<cars::track::GooSlowdownCar>(true))
                goo = goo || g->_isSlowedDown;
            for (const auto* p : piece->GetComponentsInChildren<cars::track::StarOnRoad>(true))
                pickup = pickup || p->_isCatched;
        }
    }
};

TEST_F(CarsRoad, CarListGarageRaceFinishAndBack) {
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    ASSERT_TRUE(road::AcceptPrivacyNotice(app));
    Wait(1.5f);
    MenuSwipe* menu = MenuSwipe::instance.get();
    ASSERT_NE(menu, nullptr);
    GamePlatform* tile = menu->gamePlatforms[static_cast<size_t>(MenuSwipe::currentId)].get();
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->GameName(), "cars") << "the cars tile is the first one in the centre";

    // The cars tile downloads the cars label, then opens the cars start screen.
    Tap({640, 390});
    Wait(0.6f);
    Tap({790, 178});
    ASSERT_TRUE(StepUntil([] { return Scene() == "cars_start"; })) << "still in " << Scene();
    // The start screen: a car drives off along the street, the camera after it.
    Wait(1.0f);
    engine::PixelBuffer early = Frame();
    Wait(1.5f);  // scene buttons work after 2 s
    engine::PixelBuffer start = Frame();
    if (const char* dump = std::getenv("CARS_ROAD_FRAMES")) engine::WritePngFile(start, std::string(dump) + "/start.png");
    EXPECT_GT(Difference(early, start, 0, 200, 1280, 720), 0.01f) << "the street moves";
    EXPECT_GT(Brightness(start, 0, 0, 1280, 120), 0.5f) << "the sky";
    engine::GameObject* startButton = engine::GameObject::Find("StartButton");
    ASSERT_NE(startButton, nullptr);
    const engine::Vector2 startAt = ScreenOf(startButton->transform());

    // The next-car button shows each garage's car in turn, and then the first again.
    auto* carList = engine::GameObject::Find("CarList")->GetComponent<cars::list::CarList>();
    engine::GameObject* next = engine::GameObject::Find("NextCar");
    ASSERT_NE(next, nullptr);
    for (int i = 1; i <= 4; ++i) {
        Tap(ScreenOf(next->transform()));
        Wait(0.3f);
        EXPECT_EQ(carList->current, i % 4);
        EXPECT_TRUE(carList->cars[static_cast<size_t>(i % 4)]->activeSelf());
    }

    // The start button fades with a flash and opens the City garage's car list.
    Tap(startAt);
    Wait(0.1f);
    EXPECT_GT(Brightness(Frame(), 0, 200, 1280, 520), Brightness(start, 0, 200, 1280, 520) + 0.05f) << "the flash";
    ASSERT_TRUE(StepUntil([] { return Scene() == "OutDoorHD"; })) << "still in " << Scene();
    Wait(4.0f);  // the opening roll
    engine::PixelBuffer list = Frame();
    EXPECT_GT(Difference(start, list, 0, 0, 1280, 720), 0.05f);

    // Tap the car in the middle of the street: it hops, its templates load, the garage opens.
    Tap({640, 170});
    ASSERT_TRUE(StepUntil([] { return Scene() == "Garage_City"; })) << "still in " << Scene();
    Wait(2.5f);
    ASSERT_TRUE(cars::core::CarView::instance) << "the garage built the picked car";
    engine::PixelBuffer garage = Frame();
    EXPECT_GT(Difference(list, garage, 0, 0, 1280, 720), 0.05f);

    // Walk through the departments; the race button rises at the last one.
    cars::garage::UIGarage* ui = cars::garage::UIGarage::instance.get();
    ASSERT_NE(ui, nullptr);
    for (int i = 0; i < 3; ++i) {
        Tap(ScreenOf(ui->rightArrow->transform()));
        Wait(1.3f);
    }
    EXPECT_EQ(ui->currentDepartmentIndex, 3);
    Wait(0.5f);
    // The same track every run: the City loop (with its run-up and stars) stands on candidate 0,
    // goo on 4 and 8.
    const int seed = SeedThatLays(0, {4, 8});
    ASSERT_NE(seed, 0);
    std::optional<FixedSeeds> seeds(std::in_place, seed);
    Tap(ScreenOf(ui->raceButton->transform()));
    ASSERT_TRUE(StepUntil([] { return Scene() == "City_City"; })) << "still in " << Scene();
    Wait(5.0f);  // the engine starts before the car can be driven
    engine::PixelBuffer track = Frame();
    EXPECT_GT(Difference(garage, track, 0, 0, 1280, 720), 0.05f);

    // Hold the right half of the screen until the finish line, through a loop, goo and stars.
    engine::GameObject* trackObject = engine::GameObject::Find("Track");
    ASSERT_NE(trackObject, nullptr);
    auto* generator = trackObject->GetComponent<cars::race::TracksGenerator>();
    ASSERT_NE(generator, nullptr);
    app.TouchDown(0, {1200, 360});
    bool finished = false;
    Met met;
    for (int frame = 0; frame < 20 * 90 && !finished; ++frame) {
        app.StepFrame(kCoarseFrame);
        met.Look(*generator);
        cars::race::EndOfRace* finish = cars::race::EndOfRace::instance.get();
        finished = finish && finish->_isFinished;
    }
    app.TouchUp(0, {1200, 360});
    ASSERT_TRUE(finished) << "car at x " << cars::core::CarWheel::instance->transform()->position().x;
    seeds.reset();
    EXPECT_TRUE(met.loop) << "the car went round the loop";
    EXPECT_TRUE(met.goo) << "goo caught a wheel";
    EXPECT_TRUE(met.pickup) << "the car collected a star";

    // The finale, the photo and back to the garage with the same car (about 13 s of game time).
    for (int i = 0; i < 40 && Scene() != "Garage_City"; ++i) Wait(0.5f);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Garage_City"; })) << "still in " << Scene();
    Wait(1.0f);
    EXPECT_TRUE(cars::core::CarView::instance);
    EXPECT_GT(Difference(track, Frame(), 0, 0, 1280, 720), 0.05f);

    // The back key: the car list, then the start screen, then the menu.
    app.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Scene() == "OutDoorHD"; })) << "still in " << Scene();
    Wait(1.0f);
    EXPECT_FALSE(cars::core::CarView::instance && cars::core::CarView::instance->transform()->parent() == nullptr)
        << "the kept car is gone; only the listed cars remain";
    app.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Scene() == "cars_start"; })) << "still in " << Scene();
    Wait(0.5f);
    app.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; })) << "still in " << Scene();
    Wait(1.0f);
    EXPECT_GT(Brightness(Frame(), 540, 290, 740, 490), 0.2f) << "the menu's tiles";
}

} // namespace

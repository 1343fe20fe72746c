/*
 * Checks how scene switches turn into mode events, physics steps and the lifetime of the car and
 * the managers. The fixture registers the scenes and subscribes to the five static events, writing
 * each name into a log; a test loads a starting scene, clears the log, loads the next one and
 * compares what was raised, order included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/shell/sceneloading/CarSceneSwitcher.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using core::CarScenesManager;

class CarScenesManagerTest : public CarsTest {
protected:
    CarScenesManagerTest() {
        for (const char* name : {"OutDoorHD", "Garage_City", "City_City", "City_Christmas", "Other", "Menu"}) AddScene(name);
        CarScenesManager::onGarageLoad.Add([this] { log.push_back("onGarageLoad"); });
        CarScenesManager::onTrackLoad.Add([this] { log.push_back("onTrackLoad"); });
        CarScenesManager::onCarsListLoaded.Add([this] { log.push_back("onCarsListLoaded"); });
        CarScenesManager::onGarageLoaded.Add([this] { log.push_back("onGarageLoaded"); });
        CarScenesManager::onTrackLoaded.Add([this] { log.push_back("onTrackLoaded"); });
    }
    // Event names in the order they were raised; clear it after reaching the starting scene, or
    // the events of getting there are counted too.
    std::vector<std::string> log;
};

// One switch with the exact list of events it must raise and the fixed physics step that must hold
// afterwards.
struct ModeCase {
    const char* from;
    const char* to;
    bool raceButton; // the garage's race button raises onTrackLoad itself first
    std::vector<std::string> events;
    float step;
};

TEST_F(CarScenesManagerTest, EachSwitchRaisesTheModeEventsAndSetsThePhysicsStep) {
    // Tracks run at 0.01 and all other scenes at 0.02. Leaving a track for an unrelated scene
    // raises onTrackLoad alone, and entering one from there raises onTrackLoaded alone.
    const std::vector<ModeCase> cases = {
        {"OutDoorHD", "Garage_City", false, {"onGarageLoad", "onGarageLoaded"}, 0.02f},
        {"Garage_City", "City_City", true, {"onTrackLoad", "onTrackLoaded"}, 0.01f},
        {"City_City", "Garage_City", false, {"onGarageLoad", "onGarageLoaded"}, 0.02f},
        {"Garage_City", "OutDoorHD", false, {"onCarsListLoaded"}, 0.02f},
        {"City_City", "Other", false, {"onTrackLoad"}, 0.02f},
        {"Other", "City_Christmas", false, {"onTrackLoaded"}, 0.01f},
    };
    for (const ModeCase& c : cases) {
        LoadThroughCars(c.from);
        log.clear();
        // The expected list holds onTrackLoad once, so the switch itself must not raise it a
        // second time.
        if (c.raceButton) CarScenesManager::onTrackLoad.Raise();
        LoadThroughCars(c.to);
        EXPECT_EQ(log, c.events) << c.from << " -> " << c.to;
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), c.step) << c.from << " -> " << c.to;
    }
}

TEST_F(CarScenesManagerTest, LeavingATrackForTheMenuDropsTheCarAndTheManagers) {
    LoadThroughCars("City_City");
    engine::GameObject* car = MakeCar({0, 0});
    carManager->SetCarInMemory(car);
    // The car would survive the load by itself, so its absence in the menu is the manager's doing.
    engine::DontDestroyOnLoad(car);
    log.clear();
    LoadThroughCars("Menu");
    EXPECT_EQ(log, std::vector<std::string>{"onTrackLoad"});
    EXPECT_FALSE(CarScenesManager::instance) << "the switcher's object is gone";
    EXPECT_EQ(CarSceneSwitcher::live(), nullptr);
    EXPECT_FALSE(core::CarView::instance) << "no car lingers in the menu";
}

TEST_F(CarScenesManagerTest, TrackTestsReadTheActiveSceneName) {
    struct Case {
        const char* scene;
        bool track;
        bool christmas;
    };
    // A Christmas track answers yes to both questions; a garage is no track even though its name
    // also ends in City.
    for (Case c : {Case{"City_City", true, false}, Case{"City_Christmas", true, true}, Case{"Garage_City", false, false},
                   Case{"OutDoorHD", false, false}}) {
        LoadThroughCars(c.scene);
        EXPECT_EQ(CarScenesManager::IsTrack(), c.track) << c.scene;
        EXPECT_EQ(CarScenesManager::isChristmasScene(), c.christmas) << c.scene;
    }
}

TEST_F(CarScenesManagerTest, TheCarListSetsTheGameOfTheFollowingGarageAndTrack) {
    // listedGarage() returns a reference, so the choice is stored here and read when the list
    // scene loads.
    CarScenesManager::listedGarage() = core::GarageNameEnum::Halloween;
    LoadThroughCars("OutDoorHD");
    EXPECT_EQ(carScenes->currentGame, "Halloween");
}

TEST_F(CarScenesManagerTest, TheBackKeyReachesTheSwitcher) {
    // The cast compares both pointers as the same base type, so they match only if the live
    // switcher is this very object.
    EXPECT_EQ(CarSceneSwitcher::live(), static_cast<CarSceneSwitcher*>(carScenes));
}

} // namespace
} // namespace cars::test

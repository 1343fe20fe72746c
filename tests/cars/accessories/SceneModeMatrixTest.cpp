/*
 * Checks which mode events switch which accessory, using a table with one expected effect per
 * accessory and event. Accessories builds the parts and wraps each one in functions that turn it
 * on, turn it off and read its state, so one loop can treat them all alike. The first test raises
 * the events by hand against the table, the second reaches the same switches through real scene
 * loads and the finish, and the third checks that destroyed parts leave no listeners behind. The
 * order of ModeEvents ties the events to the table columns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/accessories/BalloonScript.h"
#include "src/cars/accessories/CarPartReactions.h"
#include "src/cars/accessories/MonkeyWheelAnimation.h"
#include "src/cars/accessories/OnRoadParticles.h"
#include "src/cars/accessories/SireneController.h"
#include "src/cars/accessories/UpgradeBehaviours.h"
#include "src/cars/race/EndOfRace.h"
#include "tests/cars/accessories/AccessoriesTestScene.h"

namespace cars::test {
namespace {

using namespace cars::accessories;
using core::CarScenesManager;

// What a mode event does to an accessory: switch it on, off (or put it back in place), or nothing.
enum class Does { On, Off, Nothing };

// Pairs an event with a name for failure messages, so the tests can raise it without knowing where
// it is declared.
struct ModeEvent {
    const char* name;
    std::function<void()> raise;
};

// The position in this list is the column in every Accessory table. A new or moved event needs the
// same change in each table; the size check in the test notices a missing entry but not a swapped
// one.
const std::vector<ModeEvent>& ModeEvents() {
    static const std::vector<ModeEvent> events = {
        {"onCarsListLoaded", [] { CarScenesManager::onCarsListLoaded.Raise(); }},
        {"onGarageLoad", [] { CarScenesManager::onGarageLoad.Raise(); }},
        {"onGarageLoaded", [] { CarScenesManager::onGarageLoaded.Raise(); }},
        {"onTrackLoad", [] { CarScenesManager::onTrackLoad.Raise(); }},
        {"onTrackLoaded", [] { CarScenesManager::onTrackLoaded.Raise(); }},
        {"finish", [] { race::EndOfRace::disableComponents.Raise(); }},
    };
    return events;
}

// One accessory: how to put it in each state and how to tell which it is in. For the parts that
// are put back in place, "on" means moved away.
struct Accessory {
    // The name is also compared as text in the tests to pick out accessories, so renaming one here
    // means changing it there.
    const char* name;
    std::function<void()> turnOn, turnOff;
    std::function<bool()> isOn;
    std::vector<Does> table;  // one entry per mode event, in ModeEvents() order
};

class SceneModeMatrixTest : public AccessoriesTest {
protected:
    // Call this once per test while the garage is loaded. The returned functions hold plain
    // pointers to the parts, so they must not be called after the parts are destroyed.
    std::vector<Accessory> Accessories() {
        constexpr Does N = Does::Nothing, On = Does::On, Off = Does::Off;
        auto* monkey = Part("MonkeyWheel")->AddComponent<MonkeyWheelAnimation>();
        auto* siren = Part("Siren")->AddComponent<SireneController>();
        auto* particles = Part("Sparks")->AddComponent<OnRoadParticles>();
        auto* loose = Part("LooseBody");
        // The body is added before the component that switches its simulation, so it is there when
        // that component starts.
        loose->AddComponent<engine::Rigidbody2D>();
        auto* simulated = loose->AddComponent<Rigidbody2dChangeSimulated>();
        auto* box = Part("Box")->AddComponent<BoxShake>();
        auto* parachute = Part("Parachute")->AddComponent<Parachute>();
        auto* water = Part("Water")->AddComponent<WaterCarScript>();
        auto* trolley = Part("Trolley")->AddComponent<TrolleyReset>();
        engine::GameObject* balloonObject = Part("Balloon");
        // The balloon's far end is an object of its own, because the reset is judged by the
        // rotation of this connected transform and not by that of the balloon.
        auto* balloonEnd = engine::GameObject::Create("BalloonEnd", balloonObject->transform());
        auto* balloon = balloonObject->AddComponent<BalloonScript>();
        balloon->_balloonConnect = balloonEnd->transform();
        StepFrame();  // everything starts
        engine::Transform* trolleyAt = trolley->transform();
        engine::Transform* balloonAt = balloonEnd->transform();
        // The columns are list loaded, garage load, garage loaded, track load, track loaded and
        // finish. So {N, N, Off, N, On, N} means off once the garage is loaded, on once the track
        // is loaded, and untouched by the rest. For the siren, the particles and others, "on"
        // means that the repeating check or schedule is running, not that something can be heard
        // or seen at that moment.
        return {
            {"MonkeyWheelAnimation", [=] { monkey->EnablePhysics(); }, [=] { monkey->DisablePhysics(); },
             [=] { return monkey->_isRightScene; }, {N, N, Off, N, On, N}},
            {"SireneController", [=] { siren->EnableSound(); }, [=] { siren->DisableSound(); },
             [=] { return siren->IsInvoking("SoundOut"); }, {N, N, Off, N, On, Off}},
            {"OnRoadParticles", [=] { particles->InvokeParticles(); }, [=] { particles->DisableEmission(); },
             [=] { return particles->IsInvoking("EnableEmission"); }, {N, Off, N, N, On, N}},
            {"Rigidbody2dChangeSimulated", [=] { simulated->EnableSimulated(); }, [=] { simulated->DisableSimulated(); },
             [=] { return loose->GetComponent<engine::Rigidbody2D>()->simulated(); }, {N, N, Off, N, On, N}},
            {"BoxShake", [=] { box->EnableBox(); }, [=] { box->DisableBox(); }, [=] { return box->IsSpilling(); },
             {N, N, Off, N, On, N}},
            {"Parachute", [=] { parachute->EnableParachute(); }, [=] { parachute->DisableParachute(); },
             [=] { return parachute->IsChecking(); }, {N, N, Off, N, On, N}},
            {"WaterCarScript", [=] { water->EnableAnimator(); }, [=] { water->DisableAnimator(); },
             [=] { return water->IsChecking(); }, {N, N, Off, N, On, Off}},
            {"TrolleyReset", [=] { trolleyAt->SetLocalPosition({3, 1, 0}); }, [=] { trolley->ResetTrolley(); },
             [=] { return trolleyAt->localPosition().x != 0; }, {N, Off, N, N, N, N}},
            {"BalloonScript", [=] { balloonAt->SetRotation(engine::Quaternion::Euler(0, 0, 40)); },
             [=] { balloon->ResetRotation(); },
             [=] { return std::abs(balloonAt->eulerAngles().z) > 1e-3f; }, {N, N, Off, N, N, N}},
        };
    }
};

// Covers every pair of accessory and event from both starting states. Starting from only one state
// would miss errors: an event that wrongly switches off goes unnoticed if the part is already off.
TEST_F(SceneModeMatrixTest, EachModeEventSwitchesExactlyTheAccessoriesThatListenToIt) {
    const std::vector<Accessory> accessories = Accessories();
    const std::vector<ModeEvent>& events = ModeEvents();
    for (const Accessory& a : accessories) {
        // Stops before the table is indexed, as a short table would be read past its end.
        ASSERT_EQ(a.table.size(), events.size()) << a.name;
        for (std::size_t e = 0; e < events.size(); ++e) {
            const Does does = a.table[e];
            // From off: only an "on" event turns it on.
            a.turnOff();
            // Raising an event reaches all the accessories, not just this one, so earlier rounds
            // leave them in mixed states. Each check therefore sets its own starting state and
            // confirms it first.
            ASSERT_FALSE(a.isOn()) << a.name;
            events[e].raise();
            EXPECT_EQ(a.isOn(), does == Does::On) << a.name << " off, then " << events[e].name;
            // From on: only an "off" event turns it off.
            a.turnOn();
            ASSERT_TRUE(a.isOn()) << a.name;
            events[e].raise();
            // An "on" event must also leave a running accessory on, so everything except Off
            // expects true here.
            EXPECT_EQ(a.isOn(), does != Does::Off) << a.name << " on, then " << events[e].name;
        }
    }
}

TEST_F(SceneModeMatrixTest, TheRealLoadsBetweenGarageAndTrackAndTheFinishDriveTheSameSwitches) {
    const std::vector<Accessory> accessories = Accessories();
    // Takes the expectation as a function of the accessory, because after the finish the answer
    // differs from part to part.
    auto expectAll = [&](const char* when, std::function<bool(const Accessory&)> expectedOn) {
        for (const Accessory& a : accessories) {
            // These two have no "on" event in their tables: a load can only put them back in
            // place, so they would never count as on after a track load. The name is a plain
            // character pointer, and wrapping one side in a string compares the text and not the
            // addresses.
            if (a.name == std::string("TrolleyReset") || a.name == std::string("BalloonScript")) continue;
            EXPECT_EQ(a.isOn(), expectedOn(a)) << a.name << " " << when;
        }
    };
    expectAll("in the garage", [](const Accessory&) { return false; });
    LoadThroughCars("City_City");
    expectAll("on the track", [](const Accessory&) { return true; });
    race::EndOfRace::disableComponents.Raise();
    // These are the accessories with Off in the finish column of the table; the two lists have to
    // agree.
    const std::vector<std::string> stopAtFinish = {"SireneController", "WaterCarScript"};
    expectAll("after the finish", [&](const Accessory& a) {
        return std::find(stopAtFinish.begin(), stopAtFinish.end(), a.name) == stopAtFinish.end();
    });
    LoadThroughCars("Garage_City");
    expectAll("back in the garage", [](const Accessory&) { return false; });
}

TEST_F(SceneModeMatrixTest, ADestroyedAccessoryNoLongerHearsTheEvents) {
    // Adds up the listeners of all six mode events, so a subscription left behind on any one of
    // them shows in the total.
    auto listeners = [] {
        return CarScenesManager::onCarsListLoaded.count() + CarScenesManager::onTrackLoaded.count() +
               CarScenesManager::onGarageLoaded.count() + CarScenesManager::onGarageLoad.count() +
               CarScenesManager::onTrackLoad.count() + race::EndOfRace::disableComponents.count();
    };
    // Counted after the fixture has made its car, so listeners that belong to the car or the
    // scenes are part of the baseline.
    const int withoutAccessories = listeners();
    const std::vector<Accessory> accessories = Accessories();
    // Without this the last check would also pass if the accessories had never subscribed at all.
    EXPECT_GT(listeners(), withoutAccessories);
    // All the accessories sit under this object, so destroying it removes them together. The
    // following frame lets the destruction complete before the listeners are counted again.
    engine::Destroy(upgrades);
    StepFrame();
    EXPECT_EQ(listeners(), withoutAccessories);
}

} // namespace
} // namespace cars::test

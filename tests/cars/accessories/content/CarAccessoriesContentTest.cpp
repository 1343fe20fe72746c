/*
 * Builds cars and a sky with the game's own content functions and checks that the accessories are
 * really fitted and work together. One test gathers accessory families over the cars of each
 * garage, one takes a finished car from garage to track and drives it until its rocket lights, and
 * one follows a sky's shared material through a colour change and the sky's end. Unlike tests that
 * assemble a single part by hand, these fail when the content itself is wired wrongly.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/games/cars/CarAccessories.h"
#include "content/games/cars/CarsContent.h"
#include "content/games/cars/CarsTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/rope/Rope.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "src/cars/accessories/BalloonScript.h"
#include "src/cars/accessories/MonkeyWheelAnimation.h"
#include "src/cars/accessories/OnRoadParticles.h"
#include "src/cars/accessories/Rockets.h"
#include "src/cars/accessories/SireneController.h"
#include "src/cars/accessories/SkyView.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/MoveTrack.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;
namespace content = playroom::content::cars_content;

class CarAccessoriesContentTest : public CarsTest {};

// Names the accessory families found on a car by looking for the component that drives each one.
// Passing true includes inactive children, since accessories may be hidden until the car runs. The
// strings must match the full set in the test below.
std::set<std::string> FamiliesOf(const GameObject* car) {
    std::set<std::string> families;
    if (car->GetComponentInChildren<accessories::MonkeyWheelAnimation>(true)) families.insert("wheel animal");
    if (car->GetComponentInChildren<accessories::SireneController>(true)) families.insert("siren");
    if (car->GetComponentInChildren<accessories::OnRoadParticles>(true)) families.insert("particles");
    if (car->GetComponentInChildren<core::MoveTrack>(true)) families.insert("caterpillar track");
    if (car->GetComponentInChildren<accessories::Rockets>(true)) families.insert("rocket");
    // A balloon counts only when it regards itself as on a car and also has a rope below it; the
    // first balloon found decides.
    if (auto* balloon = car->GetComponentInChildren<accessories::BalloonScript>(true); balloon && balloon->IsOnCar())
        if (balloon->gameObject()->GetComponentInChildren<engine::Rope>(true)) families.insert("rope");
    return families;
}

TEST_F(CarAccessoriesContentTest, EveryGarageOutsideWinterHasACarWithEachFamilyOfAccessory) {
    const std::set<std::string> all = {"wheel animal", "siren", "particles", "caterpillar track", "rocket", "rope"};
    for (const content::GarageLook& garage : content::Garages()) {
        if (garage.game == "Christmas") continue;
        // Gathered over all cars of the garage, so the families may be spread out: no single car
        // needs all six.
        std::set<std::string> found;
        for (const content::CarLook& look : garage.cars) {
            GameObject* car = content::BuildCar(look.key, look.sprite, false);
            for (const std::string& f : FamiliesOf(car)) found.insert(f);
            // FamiliesOf hands back plain strings, so nothing still points at the car when it
            // goes.
            engine::Destroy(car);
        }
        EXPECT_EQ(found, all) << garage.game;
    }
}

TEST_F(CarAccessoriesContentTest, OnTheTrackTheFittedRocketBurnsAtSpeedAndTheBalloonFloatsOverTheCar) {
    engine::InstallRenderModule(engine.runtime());  // animators advance with the render module
    AddScene("Garage_City");
    // The road reaches to 400 to leave room for the long run-up below.
    AddScene("City_City", [] { MakeRoad(-20, 400); });
    LoadThroughCars("Garage_City");
    GameObject* car = content::BuildCar("04_Yellow", "car_yellow", false);
    // Lets the car outlive the scene change, so its accessories go through the same
    // garage-to-track switch as in play.
    engine::DontDestroyOnLoad(car);
    StepFrame();
    LoadThroughCars("City_City");
    car->transform()->SetPosition({0, 1.2f, 0});
    engine::Transform* flame = car->transform()->Find("Accessories/Rocket/Flame");
    ASSERT_NE(flame, nullptr);
    auto* wheel = car->GetComponent<core::CarWheel>();
    wheel->Start();  // as the race does once it placed the car
    // Time for the car to drop onto the road and come to rest before the flame is checked.
    StepFrames(30);
    EXPECT_FALSE(flame->gameObject()->activeSelf()) << "out while the car stands";
    auto* band = car->GetComponent<core::MoveTrack>();
    ASSERT_NE(band, nullptr);
    // Read at rest, so that any later difference comes from driving.
    const float bandStart = band->trackMaterial->GetTextureOffset("_MainTex").x;
    // Stops in the first frame the flame shows. The limit of 400 frames turns a rocket that stays
    // out into a failed check and not an endless loop. Accelerate is called anew for every frame.
    for (int i = 0; i < 400 && !flame->gameObject()->activeSelf(); ++i) {
        wheel->Accelerate();
        StepFrame();
    }
    EXPECT_TRUE(flame->gameObject()->activeSelf()) << "at x speed " << wheel->rb2d->velocity().x;
    EXPECT_NE(band->trackMaterial->GetTextureOffset("_MainTex").x, bandStart) << "the band scrolls with the wheels";

    auto* balloon = car->GetComponentInChildren<accessories::BalloonScript>();
    ASSERT_NE(balloon, nullptr);
    const engine::Vector3 tie = balloon->_carConnect->position();
    const engine::Vector3 up = balloon->_balloonConnect->position();
    // The margin is small because the cable leans back while the car speeds up, which lowers the
    // balloon.
    EXPECT_GT(up.y, tie.y + 0.1f) << "the B5 balloon pulls upward, even trailing the accelerating car";
    EXPECT_LE(engine::Vector3::Distance(tie, up), 1.6f + 0.3f) << "held at its cable's length";
    auto* rope = balloon->gameObject()->GetComponentInChildren<engine::Rope>();
    EXPECT_LT(engine::Vector3::Distance(rope->particles().front(), tie), 1e-3f);
    EXPECT_LT(engine::Vector3::Distance(rope->particles().back(), up), 1e-3f);
}

TEST_F(CarAccessoriesContentTest, TheSkyStartsWithItsTwoColoursAndGivesThemBackWhenItGoes) {
    const engine::Color top{0.3f, 0.5f, 0.9f, 1}, bottom{1, 1, 1, 1};
    engine::SpriteRenderer* sky = content::MakeSky("Sky", nullptr, top, bottom, {0, 0, 30}, 1, -10);
    // The view writes its colours into this shared material, which outlives the sky object.
    // Without the restoring at the end, whatever uses the material next would start with the
    // changed colours.
    engine::Material* material = sky->sharedMaterial();
    ASSERT_NE(material, nullptr);
    StepFrame();
    auto* view = sky->gameObject()->GetComponent<accessories::SkyView>();
    // With a duration of 0 the new colours are in place after the next frame.
    view->ColorTo({0, 0, 0.2f, 1}, {0.1f, 0.1f, 0.1f, 1}, 0);
    StepFrame();
    EXPECT_NEAR(material->GetColor("_Color2").b, 0.2f, 1e-5f);
    engine::Destroy(sky->gameObject());
    // The colours are given back as the object is destroyed, so the frame has to run first.
    StepFrame();
    // The top colour is kept in _Color2 and the bottom one in _Color.
    EXPECT_EQ(material->GetColor("_Color2"), top);
    EXPECT_EQ(material->GetColor("_Color"), bottom);
}

} // namespace
} // namespace cars::test

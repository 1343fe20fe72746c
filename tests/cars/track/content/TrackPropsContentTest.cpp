/*
 * Checks the dressed road pieces of the cars games, above all the loop that takes over a car and
 * hands it back. The fixture loads a city scene, lays a flat piece with road on both sides and
 * sets a car down on it. The loop tests then step frames while watching the loop's _inLoop flag
 * and whether the car's own CarWheel is enabled. The last test only counts what dressing adds to a
 * piece.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/games/cars/CarsSceneParts.h"
#include "content/games/cars/CarsTemplates.h"
#include "content/games/cars/TrackProps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/track/GooSegment.h"
#include "src/cars/track/LoopScript.h"
#include "src/cars/track/StarOnRoad.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;
namespace content = playroom::content::cars_content;

class TrackPropsContentTest : public CarsTest {
protected:
    TrackPropsContentTest() {
        AddScene("City_Test");
        LoadThroughCars("City_Test");
    }

    // The flat candidate piece of `game` at x 0..30, dressed, with road before and after it.
    GameObject* LayFlatPiece(const std::string& game, int index) {
        std::vector<engine::Vector2> road;
        // The small excess over 30 keeps the end point in: steps of 1.5 give 21 points, from 0 to
        // 30.
        for (float x = 0; x <= 30.001f; x += 1.5f) road.emplace_back(x, 0.0f);
        GameObject* piece = content::MakeRoadPiece("Piece", road, game);
        content::DressTrackPiece(game, index, piece, road);
        // Both roads reach half a unit into the piece, so the wheels meet no gap at x 0 or x 30.
        MakeRoad(-60, 0.5f);
        MakeRoad(29.5f, 200);
        return piece;
    }

    // The game's car at x, its driver holding the pedal whenever the car takes the child's hand.
    core::CarWheel* PlaceCar(float x) {
        GameObject* car = content::BuildCar("car_red", "car_red", false);
        car->transform()->SetPosition({x, 1.2f, 0});
        // The car is placed above the road and gets half a second to drop onto its wheels.
        StepFrames(30);
        return car->GetComponent<core::CarWheel>();
    }

    void Drive(core::CarWheel* wheel, int frames, const std::function<void()>& each = {}) {
        for (int i = 0; i < frames; ++i) {
            // The loop disables CarWheel while it carries the car, so the pedal is pressed only
            // when the player would be in control. The callback runs after the frame and sees its
            // result.
            if (wheel->enabled()) wheel->Accelerate();
            StepFrame();
            if (each) each();
        }
    }
};

TEST_F(TrackPropsContentTest, TheCityLoopCarriesADrivenCarRoundAndGivesBackControl) {
    // From far back at full speed, and from rest just before the run-up.
    for (const float start : {-30.0f, 6.0f}) {
        GameObject* piece = LayFlatPiece("City", 0);
        auto* loop = piece->GetComponentInChildren<track::LoopScript>();
        ASSERT_NE(loop, nullptr);
        core::CarWheel* wheel = PlaceCar(start);
        engine::Transform* car = wheel->transform();

        bool entered = false, upsideDown = false;
        float highest = 0;
        Drive(wheel, 60 * 12, [&] {
            // These flags stick once set, because the car is in the loop for only part of the
            // twelve seconds. Upside down means within 30 degrees of 180 while the loop is in
            // charge, so a car that tipped over elsewhere does not count.
            entered = entered || loop->_inLoop;
            highest = std::max(highest, car->position().y);
            upsideDown = upsideDown || (loop->_inLoop && std::abs(car->eulerAngles().z - 180) < 30);
        });
        EXPECT_TRUE(entered) << start;
        EXPECT_GT(highest, 4.5f) << start << ": over the top of a loop of radius 3.2";
        EXPECT_TRUE(upsideDown) << start;
        EXPECT_FALSE(loop->_inLoop) << start;
        EXPECT_TRUE(wheel->enabled()) << start << ": the child drives again";
        EXPECT_GT(car->position().x, 40) << start << ": out of the loop and on along the road";
        // Upright again, not one full turn on: the finish turns the body back to 0 degrees.
        EXPECT_LT(std::abs(wheel->rb2d->rotation()), 20) << start;
        // Destroyed objects go away with the next frame, so one is stepped before the second start
        // position lays a new piece.
        engine::Object::Destroy(piece);
        engine::Object::Destroy(wheel->gameObject());
        StepFrame();
    }
}

TEST_F(TrackPropsContentTest, ACarRollingBackOutOfTheLoopGetsItsControlBack) {
    GameObject* piece = LayFlatPiece("City", 0);
    auto* loop = piece->GetComponentInChildren<track::LoopScript>();
    ASSERT_NE(loop, nullptr);
    core::CarWheel* wheel = PlaceCar(14);
    // Entering directly skips the approach, so the speed set next is the one the car has inside
    // the loop.
    loop->EnterLoop();
    ASSERT_TRUE(loop->_inLoop);
    wheel->rb2d->SetVelocity({6, 0}); // far too slow for the top
    // The pedal is not used here. The wait ends as soon as the loop lets go, and the limit of 360
    // frames keeps a stuck car from hanging the test.
    for (int i = 0; i < 60 * 6 && loop->_inLoop; ++i) StepFrame();
    EXPECT_FALSE(loop->_inLoop);
    EXPECT_TRUE(wheel->enabled()) << "the child drives again";
    EXPECT_FALSE(loop->firstPc->enabled());
    EXPECT_FALSE(loop->secondPc->enabled());
    EXPECT_LT(wheel->transform()->position().x, 14) << "it rolled back out";
}

TEST_F(TrackPropsContentTest, EveryGamesCandidatePiecesAreDressed) {
    for (const std::string game : {"City", "Construction", "Christmas", "Halloween"}) {
        for (int index = 0; index < 10; ++index) {
            std::vector<engine::Vector2> road{{0, 0}, {30, 0}};
            GameObject* piece = content::MakeRoadPiece("Piece", road, game);
            // Counted after the piece is built, so only children added by the dressing can raise
            // the number. This must hold for ten pieces in each of four games.
            const int before = piece->transform()->childCount();
            content::DressTrackPiece(game, index, piece, road);
            EXPECT_GT(piece->transform()->childCount(), before) << game << " " << index;
            engine::Object::Destroy(piece);
        }
        StepFrame();
    }
}

} // namespace
} // namespace cars::test

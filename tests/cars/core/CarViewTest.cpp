/*
 * Checks what CarView does with a car's looks: the paintable copy of its body texture, the wheel
 * slots and their keys, motors, particles, and the fitting of skis and wheels. The fixture loads
 * the garage and makes one car with its view; tests then call the view directly and look at the
 * slots, renderers and static textures it changed. Most need no frame step, because the calls take
 * effect at once.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/SkiPositionSetter.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using core::CarView;
using core::WheelPosition;

class CarViewTest : public CarsTest {
protected:
    CarViewTest() {
        AddScene("Garage_City");
        LoadThroughCars("Garage_City");
        car = MakeCar({0, 0}, false);
        view = car->GetComponent<CarView>();
    }
    engine::GameObject* car = nullptr;
    CarView* view = nullptr;
};

TEST_F(CarViewTest, ThePaintTextureIsAReadableCopyOfTheBodySpritesRectangle) {
    // Each pixel stores its own position, red for x and green for y, so a copied pixel tells where
    // in the atlas it came from.
    auto* atlas = engine::Object::New<engine::Texture2D>(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) atlas->SetPixel32(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    atlas->Apply(false, true);  // the content's texture is not readable
    auto* renderer = car->AddComponent<engine::SpriteRenderer>();
    // The sprite covers 20 by 10 pixels starting at (16, 8), so pixel (0, 0) of the copy must have
    // red 16, and pixel (3, 2) comes from (19, 10) and must have green 10.
    renderer->SetSprite(engine::Sprite::Create(atlas, {16, 8, 20, 10}, {0.5f, 0.5f}, 100));
    view->SetMainTexture();
    engine::Texture2D* paint = CarView::mainTexture.get();
    ASSERT_NE(paint, nullptr);
    EXPECT_TRUE(paint->isReadable());
    EXPECT_EQ(paint->width(), 20);
    EXPECT_EQ(paint->height(), 10);
    EXPECT_EQ(paint->name, "Cars_DeCompress_SetMainTexture_TestCar");
    EXPECT_EQ(paint->GetPixel32(0, 0).r, 16);
    EXPECT_EQ(paint->GetPixel32(3, 2).g, 10);
    ASSERT_TRUE(CarView::firstLoadTexture);
    EXPECT_EQ(CarView::firstLoadTexture->name, "Cars_FirstLoadTexture_TestCar");
    // Two separate copies are needed: one is painted on, the other keeps the original look.
    EXPECT_NE(CarView::firstLoadTexture.get(), paint);
    EXPECT_EQ(renderer->sprite()->texture(), paint) << "the body shows the paint texture";
    // Painting into the copy leaves the untouched copy alone.
    paint->SetPixel32(0, 0, {255, 0, 0, 255});
    EXPECT_EQ(CarView::firstLoadTexture->GetPixel32(0, 0).r, 16);
    // Both textures are held in static members, so they would outlive the car if its end did not
    // release them.
    engine::Object::Destroy(car);
    StepFrame();
    EXPECT_FALSE(CarView::mainTexture) << "the textures go with the car";
    EXPECT_FALSE(CarView::firstLoadTexture);
}

TEST_F(CarViewTest, WheelSlotNamesAndKeysByPosition) {
    // A position outside the four known ones falls back to the front slot: 7 is named FrontWheel,
    // and 9 further down reads the front key.
    struct Case {
        int position;
        const char* name;
    };
    for (Case c : {Case{0, "FrontWheel"}, Case{1, "RearWheel"}, Case{2, "MiddleFrontWheel"}, Case{3, "MiddleRearWheel"},
                   Case{7, "FrontWheel"}})
        EXPECT_EQ(CarView::GetWheelName(static_cast<WheelPosition>(c.position)), c.name) << c.position;
    view->ChangeWheel("w1", WheelPosition::Rear);
    EXPECT_EQ(view->GetWheelKey(WheelPosition::Rear), "w1");
    EXPECT_EQ(view->GetWheelKey(static_cast<WheelPosition>(9)), "") << "the front key";
}

TEST_F(CarViewTest, DisableMotorStopsAtTheFirstStaticWheel) {
    auto* wheel = car->GetComponent<core::CarWheel>();
    // All motors run at first, so each one that is still on afterwards was not reached.
    for (auto& joint : wheel->wheels) joint->SetUseMotor(true);
    // The first joint is still switched off before the loop ends at its static wheel; that is why
    // joint 0 is off and joint 1 is on.
    wheel->wheels[0]->connectedBody()->SetBodyType(engine::RigidbodyType2D::Static);
    view->DisableMotor();
    EXPECT_FALSE(wheel->wheels[0]->useMotor());
    EXPECT_TRUE(wheel->wheels[1]->useMotor()) << "the remaining joints keep their motor";
}

TEST_F(CarViewTest, ParticlesOffWithOrWithoutTheWheelSmoke) {
    // Particles are collected when the view wakes: make a view that sees both.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->SetActive(false);
    engine::GameObject* e2 = engine::GameObject::Create("Exhaust", holder->transform());
    e2->AddComponent<engine::ParticleSystem>();
    engine::GameObject* w2 = engine::GameObject::Create("FrontWheel", holder->transform());
    engine::GameObject* s2 = engine::GameObject::Create("Smoke", w2->transform());
    s2->AddComponent<engine::ParticleSystem>();
    auto* v2 = holder->AddComponent<CarView>();
    holder->SetActive(true);
    // The first flag is the wanted state, and the second says whether smoke below a wheel slot is
    // included. Exhaust sits straight on the holder, so it goes off either way.
    v2->ChangeParticleEnable(false, false);
    EXPECT_FALSE(e2->activeSelf());
    EXPECT_TRUE(s2->activeSelf()) << "wheel smoke left alone";
    v2->ChangeParticleEnable(false, true);
    EXPECT_FALSE(s2->activeSelf());
}

TEST_F(CarViewTest, AFittedSkiMovesByTheTemplatesTableForItsCar) {
    view->isSkiingCar = true;
    view->_isOverrideSkiPosition = true;
    view->_initSkiPosition = {0.4f, -0.2f};
    engine::Transform* slot = car->transform()->Find("FrontWheel");
    struct Case {
        const char* carName;
        bool isOverride;
        engine::Vector3 expected;
    };
    const engine::Vector3 start{1.1f, -0.7f, 0.3f};
    // With an override only x comes from the table and y and z stay. Without one the whole
    // position becomes the view's _initSkiPosition, with z 0. 10_Bus has no entry, so its slot
    // does not move. The "(Clone)" ending does not stop a name from matching its key.
    for (const Case& c : {Case{"07_Deer(Clone)", true, {2.5f, -0.7f, 0.3f}}, Case{"07_Deer", false, {0.4f, -0.2f, 0}},
                          Case{"10_Bus", true, start}, Case{"01_CrystalBlue", true, {2.5f, -0.7f, 0.3f}}}) {
        car->name = c.carName;
        // Put back for each case, because the previous one has moved this same slot.
        slot->SetLocalPosition(start);
        engine::GameObject* ski = engine::GameObject::CreateTemplate("Ski");
        auto* table = ski->AddComponent<core::SkiPositionSetter>();
        // All entries get the same values, so whichever one matches the car's name leads to the
        // expected position.
        for (core::SkiData& data : table->skiData) {
            data.isOverride = c.isOverride;
            data._skiXPosition = 2.5f;
        }
        view->CreateWheel(WheelPosition::Front, ski);
        const engine::Vector3 p = slot->localPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.carName;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.carName;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.carName;
    }
    EXPECT_EQ(core::SkiPositionSetter().skiData.size(), 11u) << "every winter car key but 10";
}

TEST_F(CarViewTest, AWheelWithParticlesDrawsOverItAndLeavesTheSmokeBehind) {
    engine::GameObject* wheel = engine::GameObject::CreateTemplate("SmokyWheel");
    engine::GameObject* smoke = engine::GameObject::Create("Smoke", wheel->transform());
    smoke->AddComponent<engine::ParticleSystem>();
    engine::Transform* slot = car->transform()->Find("RearWheel");
    auto* renderer = slot->gameObject()->AddComponent<engine::SpriteRenderer>();
    // Above the 3 expected later, so the slot's sprite is seen to move down and let the particles
    // draw over it.
    renderer->sortingOrder = 6;
    view->CreateWheel(WheelPosition::Rear, wheel);
    EXPECT_EQ(renderer->sortingOrder, 3);
    // The template's children are copied into the slot under their own names, which is how the
    // smoke is found.
    auto* copied = slot->Find("Smoke");
    ASSERT_NE(copied, nullptr);
    // In world space the particles stay where they were emitted while the wheel rolls on.
    EXPECT_EQ(copied->gameObject()->GetComponent<engine::ParticleSystem>()->main.simulationSpace,
              engine::ParticleSystemSimulationSpace::World);

    engine::Transform* front = car->transform()->Find("FrontWheel");
    auto* plain = front->gameObject()->AddComponent<engine::SpriteRenderer>();
    plain->sortingOrder = 6;
    view->CreateWheel(WheelPosition::Front, engine::GameObject::CreateTemplate("PlainWheel"));
    EXPECT_EQ(plain->sortingOrder, 6) << "no particles, no change";
}

} // namespace
} // namespace cars::test

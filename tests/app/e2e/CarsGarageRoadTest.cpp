// The cars garage through the real app, headless, driven through input only: from the menu to the
// garage, a brush stroke across the car, a wash with the sponge, a sticker stamped on the car, an
// upgrade and a wheel fitted, a race, the kept car back in the garage, and back to the menu.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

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
#include "engine/ui/Text.h"
#include "tests/app/e2e/CarsRoadFixture.h"
#include "tests/app/e2e/RoadSupport.h"
#include "tests/support/HeadlessRuntime.h"
#include "tools/playroom-server/PlayroomServer.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

namespace {

class CarsGarageRoad : public road::CarsRoadFixture {
protected:
    // The world point's place on the screen, through the garage camera.
    static engine::Vector2 OnScreen(engine::Vector3 world) {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static engine::Vector2 OnScreen(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? OnScreen(go->transform()->position()) : engine::Vector2{};
    }
    // Pixels of the car's paintable texture that differ from the texture as first built.
    static int PaintedPixels() {
        engine::Texture2D* now = cars::core::CarView::mainTexture.get();
        engine::Texture2D* first = cars::core::CarView::firstLoadTexture.get();
        if (!now || !first) return -1;
        const auto a = now->GetPixels32();
        const auto b = first->GetPixels32();
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] == b[i] ? 0 : 1;
        return n;
    }
    // A drag that rests at its end until the dragged object has caught up with the finger.
    void DragAndHold(engine::Vector2 from, engine::Vector2 to) {
        app.TouchDown(0, from);
        app.StepFrame();
        for (int i = 1; i <= 12; ++i) {
            app.TouchMove(0, from + (to - from) * (static_cast<float>(i) / 12));
            app.StepFrame();
        }
        for (int i = 0; i < 10; ++i) app.StepFrame(kCoarseFrame);
        app.TouchUp(0, to);
        app.StepFrame();
    }
    void NextDepartment() {
        Tap(ScreenOf(cars::garage::UIGarage::instance->rightArrow->transform()));
        Wait(1.3f);
    }

};

TEST_F(CarsGarageRoad, PaintWashStickerAndWheelThenRaceAndBackToTheMenu) {
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    ASSERT_TRUE(road::AcceptPrivacyNotice(app));
    Wait(1.5f);
    Tap({640, 390});
    Wait(0.6f);
    Tap({790, 178});
    ASSERT_TRUE(StepUntil([] { return Scene() == "cars_start"; })) << "still in " << Scene();
    Wait(2.5f);  // scene buttons work after 2 s
    engine::GameObject* startButton = engine::GameObject::Find("StartButton");
    ASSERT_NE(startButton, nullptr);
    Tap(ScreenOf(startButton->transform()));
    ASSERT_TRUE(StepUntil([] { return Scene() == "OutDoorHD"; })) << "still in " << Scene();
    Wait(4.0f);
    Tap({640, 170});
    ASSERT_TRUE(StepUntil([] { return Scene() == "Garage_City"; })) << "still in " << Scene();
    Wait(2.5f);
    cars::core::CarView* car = cars::core::CarView::instance.get();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(PaintedPixels(), 0) << "a new car starts as first built";

    // The brush, then a stroke across the car body: the car's own pixels take the colour.
    Tap(OnScreen("brush"));
    const engine::Vector3 body = car->transform()->position();
    Drag(OnScreen(body + engine::Vector3{-1.0f, 0.1f, 0}), OnScreen(body + engine::Vector3{1.0f, 0.1f, 0}), 12);
    Wait(0.2f);
    const int painted = PaintedPixels();
    EXPECT_GT(painted, 200) << "the stroke is in the car's texture";

    // The sponge: rubbing the car for over two seconds washes the paint away.
    Tap(OnScreen("Sponge"));
    const engine::Vector2 onCar = OnScreen(car->transform()->position() + engine::Vector3{0.3f, 0, 0});
    app.TouchDown(0, onCar);
    for (int i = 0; i < 50; ++i) {
        app.TouchMove(0, onCar + engine::Vector2{static_cast<float>(i % 2) * 6, 0});
        app.StepFrame(kCoarseFrame);
    }
    app.TouchUp(0, onCar);
    Wait(1.0f);
    EXPECT_EQ(PaintedPixels(), 0) << "washed clean";

    // The stickers: one dragged from its shelf onto the car is stamped into the paint.
    NextDepartment();
    Wait(0.8f);  // the shelves bring up their first stickers
    engine::GameObject* shelf = engine::GameObject::Find("StickerPlatform2");
    ASSERT_NE(shelf, nullptr);
    ASSERT_GT(shelf->transform()->childCount(), 1) << "a sticker waits on the shelf";
    engine::Transform* sticker = shelf->transform()->GetChild(shelf->transform()->childCount() - 1);
    DragAndHold(OnScreen(sticker->position()), OnScreen(car->transform()->position() + engine::Vector3{0.2f, -0.9f, 0}));
    Wait(1.0f);
    EXPECT_GT(PaintedPixels(), 100) << "the sticker is in the car's texture";

    // An upgrade from its platform onto the car's roof is fitted to the car.
    NextDepartment();
    Wait(1.5f);  // the platforms load their first items and bring them up
    engine::GameObject* extras = engine::GameObject::Find("UpgradePlatformExtras");
    ASSERT_NE(extras, nullptr);
    ASSERT_GT(extras->transform()->childCount(), 1) << "an item waits on the platform";
    engine::Transform* item = extras->transform()->GetChild(extras->transform()->childCount() - 1);
    DragAndHold(OnScreen(item->position()), OnScreen(car->transform()->position() + engine::Vector3{-0.4f, -0.4f, 0}));
    Wait(0.5f);
    ASSERT_EQ(car->upgrades.size(), 1u) << "the item is on the car";

    // The wheels: the blue wheel dragged onto the front wheel is fitted.
    NextDepartment();
    engine::Transform* front = car->transform()->Find("FrontWheel");
    ASSERT_NE(front, nullptr);
    DragAndHold(OnScreen("Wheel_blue"), OnScreen(front->position() + engine::Vector3{0, -1.0f, 0}));
    Wait(1.5f);
    EXPECT_EQ(car->frontWheelKey, "Wheel_blue");

    // Race, and the paint is still on the car back in the garage.
    const int stickered = PaintedPixels();
    Wait(0.5f);
    Tap(ScreenOf(cars::garage::UIGarage::instance->raceButton->transform()));
    ASSERT_TRUE(StepUntil([] { return Scene() == "City_City"; })) << "still in " << Scene();
    Wait(5.0f);
    EXPECT_EQ(engine::GameObject::Find("PaintCarMesh"), nullptr) << "no paint surface on the track";
    app.TouchDown(0, {1200, 360});
    bool finished = false;
    for (int frame = 0; frame < 20 * 90 && !finished; ++frame) {
        app.StepFrame(kCoarseFrame);
        cars::race::EndOfRace* finish = cars::race::EndOfRace::instance.get();
        finished = finish && finish->_isFinished;
    }
    app.TouchUp(0, {1200, 360});
    ASSERT_TRUE(finished);
    for (int i = 0; i < 40 && Scene() != "Garage_City"; ++i) Wait(0.5f);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Garage_City"; })) << "still in " << Scene();
    Wait(1.0f);
    EXPECT_EQ(PaintedPixels(), stickered) << "the kept car keeps its paint";
    EXPECT_EQ(cars::core::CarView::instance->frontWheelKey, "Wheel_blue");
    EXPECT_EQ(cars::core::CarView::instance->upgrades.size(), 1u) << "the fitted upgrade came back with the car";

    BackFromGarageToMenu("OutDoorHD");
}

} // namespace

// The garage departments in headless scenes: sticker shelves and their stack, where a dropped
// sticker finds the paint surface, and the wheel department waiting for stamps to finish.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Texture2D.h"
#include "src/cars/core/HeroAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PointerEventData.h"
#include "src/cars/garage/ColorButtons.h"
#include "src/cars/garage/DragableSticker.h"
#include "src/cars/garage/Garage.h"
#include "src/cars/garage/HeroHeadAnimation.h"
#include "src/cars/garage/PaintDepartment.h"
#include "src/cars/garage/StickerDepartment.h"
#include "src/cars/garage/WheelDepartment.h"
#include "src/cars/paint/Glimbrush.h"
#include "tests/support/EngineTest.h"

namespace cars::garage {
namespace {

using engine::GameObject;

// Shared base for the garage tests: an engine with no car scene loaded, so a test builds just the
// objects it needs, plus care for the static sticker counter.
class DepartmentsTest : public engine::test::EngineTest {
protected:
    // The counter of stickers being stamped is static and outlives the scene. A value left by one
    // test would make the wheel department of the next one wait.
    ~DepartmentsTest() override { DragableSticker::stickersStack = 0; }

    static GameObject* StickerTemplate(const std::string& name) {
        GameObject* t = GameObject::CreateTemplate(name);
        t->AddComponent<engine::BoxCollider2D>();
        t->AddComponent<DragableSticker>();
        return t;
    }
};

TEST_F(DepartmentsTest, AShelfShowsItsStackInOneShuffledOrderAndThenRepeatsIt) {
    GameObject* shelf = GameObject::Create("Shelf");
    // Inactive until the type and stickers are set, so the platform wakes with a full list and can
    // build its queue from it.
    shelf->SetActive(false);
    auto* platform = shelf->AddComponent<StickerPlatform>();
    platform->stickerType = "stars";
    for (const char* n : {"A", "B", "C"}) platform->_stickers.emplace_back(StickerTemplate(n));
    shelf->SetActive(true);
    GameObject* departmentObject = GameObject::Create("Stickers");
    auto* department = departmentObject->AddComponent<StickerDepartment>();
    StepFrame();
    // The department finds the shelf by its type; an unknown type gives null rather than another
    // shelf.
    EXPECT_EQ(department->GetStickerPlatform("stars"), platform);
    EXPECT_EQ(department->GetStickerPlatform("hearts"), nullptr);
    // Copies of the queue, since it changes with the calls below. Three stickers and three calls
    // make one full round; the order after it must equal the order before, so the shuffle is not
    // repeated between rounds.
    std::vector<int> first(platform->_stickersKeysQueue.begin(), platform->_stickersKeysQueue.end());
    for (int i = 0; i < 3; ++i) platform->CreateNextSticker();
    std::vector<int> again(platform->_stickersKeysQueue.begin(), platform->_stickersKeysQueue.end());
    EXPECT_EQ(first, again) << "after a round the stack comes back in the same order";
    // Time for the sticker to rise; its collider is expected on once that is done.
    StepSeconds(0.8f);
    auto* sticker = shelf->transform()->GetChild(0)->gameObject();
    EXPECT_TRUE(sticker->activeSelf());
    EXPECT_EQ(sticker->GetComponent<DragableSticker>()->type, "stars");
    EXPECT_TRUE(sticker->GetComponent<engine::BoxCollider2D>()->enabled()) << "draggable once risen";
}

// With no stickers there is nothing to change, so the shelf must neither move from y 2 nor gain a
// child.
TEST_F(DepartmentsTest, AnEmptyShelfNeverDrops) {
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->transform()->SetLocalPosition({0, 2, 0});
    shelf->AddComponent<StickerPlatform>();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(shelf->transform()->localPosition().y, 2);
    EXPECT_EQ(shelf->transform()->childCount(), 0);
}

TEST_F(DepartmentsTest, ADroppedStickerFindsOnlyACarThatCarriesThePaintSurface) {
    auto* texture = engine::Object::New<engine::Texture2D>(8, 8);
    GameObject* car = GameObject::Create("Car");
    car->tag = "Car";
    // A 2 by 2 box around the origin reaches from -1 to 1, so (0.5, 0.5) hits this car, (10, 0)
    // hits the other one and (5, 5) hits neither.
    car->AddComponent<engine::BoxCollider2D>()->SetSize({2, 2});
    GameObject* bare = GameObject::Create("OtherCar");
    bare->tag = "Car";
    bare->transform()->SetPosition({10, 0, 0});
    bare->AddComponent<engine::BoxCollider2D>()->SetSize({2, 2});
    // A child of the car, so a hit on the car's collider has to lead down to the surface; the tag
    // and the collider alone are not enough.
    GameObject* surface = GameObject::Create("PaintCarMesh", car->transform());
    surface->SetActive(false);
    surface->AddComponent<paint::Glimbrush>()->_PaintTexture = texture;
    surface->SetActive(true);
    auto* sticker = GameObject::Create("Sticker")->AddComponent<DragableSticker>();
    StepFrame();
    EXPECT_EQ(sticker->FindCanvas({0.5f, 0.5f, 0}), surface->GetComponent<paint::Glimbrush>());
    EXPECT_EQ(sticker->FindCanvas({10, 0, 0}), nullptr) << "a car without a surface";
    EXPECT_EQ(sticker->FindCanvas({5, 5, 0}), nullptr) << "beside every car";
}

TEST_F(DepartmentsTest, TheWheelDepartmentSwitchesThePaintOffOnlyOnceStampsAreDone) {
    auto* texture = engine::Object::New<engine::Texture2D>(8, 8);
    GameObject* surface = GameObject::Create("PaintCarMesh");
    surface->SetActive(false);
    auto* canvas = surface->AddComponent<paint::Glimbrush>();
    canvas->_PaintTexture = texture;
    surface->SetActive(true);
    auto* paint = GameObject::Create("Paint")->AddComponent<PaintDepartment>();
    paint->glimbrush = canvas;
    paint->paintCarMesh = surface;
    auto* wheels = GameObject::Create("Wheels")->AddComponent<WheelDepartment>();
    StepFrame();
    // Set by hand in place of a real stamp under way. PrepareCar must then wait: the canvas is
    // still on after 0.3 s and goes off within 0.15 s of the counter reaching 0.
    DragableSticker::stickersStack = 1;
    wheels->PrepareCar();
    StepSeconds(0.3f);
    EXPECT_TRUE(canvas->enabled()) << "a sticker is still being stamped";
    DragableSticker::stickersStack = 0;
    StepSeconds(0.15f);
    EXPECT_FALSE(canvas->enabled());
}

// Adds what the paint tools act on: a canvas, the department that records the chosen tool, a tray,
// a driver's head and the garage interface.
class PaintTrayTest : public DepartmentsTest {
protected:
    // The canvas gets its texture before it wakes, and the department is linked before the first
    // frame. The head sits under an object with HeroAnimation. No frame is stepped here, so a test
    // first adds its tools and then calls StepFrame, letting everything start together.
    PaintTrayTest() {
        auto* texture = engine::Object::New<engine::Texture2D>(16, 16);
        stamp = engine::Object::New<engine::Texture2D>(3, 3);
        GameObject* surface = GameObject::Create("PaintCarMesh");
        surface->SetActive(false);
        canvas = surface->AddComponent<paint::Glimbrush>();
        canvas->_PaintTexture = texture;
        surface->SetActive(true);
        paint = GameObject::Create("Paint")->AddComponent<PaintDepartment>();
        paint->glimbrush = canvas;
        paint->paintCarMesh = surface;
        tray = GameObject::Create("Tray");
        GameObject* driver = GameObject::Create("Driver");
        driver->AddComponent<core::HeroAnimation>();
        head = GameObject::Create("Head", driver->transform())->AddComponent<HeroHeadAnimation>();
        GameObject::Create("UI")->AddComponent<UIGarage>();
    }
    // Puts a tool in the tray with the shared stamp. Step a frame before using it, as the tests
    // do, so that it has started.
    Brush* Tool(paint::DrawMode mode, bool reactions = true) {
        GameObject* item = GameObject::Create("Tool", tray->transform());
        auto* b = item->AddComponent<Brush>();
        b->drawMode = mode;
        b->brush = stamp;
        b->canPlayAnimationOfHero = reactions;
        return b;
    }
    paint::Glimbrush* canvas = nullptr;
    PaintDepartment* paint = nullptr;
    GameObject* tray = nullptr;
    HeroHeadAnimation* head = nullptr;
    engine::Texture2D* stamp = nullptr;
};

TEST_F(PaintTrayTest, EachTrayToolChoosesItsCanvasTool) {
    using paint::DrawMode;
    // Item mode first, expected canvas mode second. Eight pairs are equal; Scatter becomes Spray
    // and ScatterPro becomes Scatter.
    const std::pair<DrawMode, DrawMode> table[] = {
        {DrawMode::Pencil, DrawMode::Pencil}, {DrawMode::Brush, DrawMode::Brush},     {DrawMode::Spray, DrawMode::Spray},
        {DrawMode::Scatter, DrawMode::Spray}, {DrawMode::ScatterPro, DrawMode::Scatter}, {DrawMode::Rail, DrawMode::Rail},
        {DrawMode::Sand, DrawMode::Sand},     {DrawMode::Pattern, DrawMode::Pattern}, {DrawMode::Paster, DrawMode::Paster},
        {DrawMode::Rainbow, DrawMode::Rainbow}};
    for (const auto& [item, expected] : table) {
        Brush* b = Tool(item);
        StepFrame();
        b->UseBrush();
        EXPECT_EQ(canvas->drawMode(), expected) << static_cast<int>(item);
        EXPECT_EQ(paint->lastBrush.get(), b);
    }
}

TEST_F(PaintTrayTest, AToolSwitchesTheDriversPaintReactions) {
    Brush* quiet = Tool(paint::DrawMode::Spray, false);
    Brush* lively = Tool(paint::DrawMode::Pencil, true);
    StepFrame();
    // The quiet tool goes first, so that the true read after the lively one shows a change and not
    // a default.
    quiet->UseBrush();
    EXPECT_FALSE(head->canPlayAnimation);
    lively->UseBrush();
    EXPECT_TRUE(head->canPlayAnimation);
}

TEST_F(PaintTrayTest, AWashChoosesTheBrushUsedBeforeTheSpongeAgain) {
    Brush* brush = Tool(paint::DrawMode::Brush);
    auto* sponge = GameObject::Create("Sponge", tray->transform())->AddComponent<Sponge>();
    StepFrame();
    brush->UseBrush();
    // Taking the sponge clears lastBrush and puts the canvas on Paster, so the earlier brush has
    // to be remembered elsewhere until the wash ends.
    sponge->UseSponge();
    EXPECT_EQ(paint->lastBrush.get(), nullptr);
    EXPECT_EQ(canvas->drawMode(), paint::DrawMode::Paster) << "the sponge paints nothing";
    sponge->SpongeStart();
    // Skips the rubbing time: with the elapsed time at the full duration, one SpongeRub finishes
    // the wash and ends canRub.
    sponge->rubElapsed = sponge->rubDuration;
    sponge->SpongeRub();
    EXPECT_FALSE(sponge->canRub);
    StepSeconds(1.1f);
    EXPECT_EQ(paint->lastBrush.get(), brush);
    EXPECT_EQ(canvas->drawMode(), paint::DrawMode::Brush);
}

TEST_F(PaintTrayTest, ASwatchPaintsTintsTheTrayAndShowsItselfChosen) {
    GameObject* swatches = GameObject::Create("Swatches");
    auto* pot = GameObject::Create("Pot")->AddComponent<engine::SpriteRenderer>();
    auto* pattern = GameObject::Create("Pattern")->AddComponent<engine::SpriteRenderer>();
    auto* elements = GameObject::Create("Elements")->AddComponent<PaintElements>();
    // Pairs a pot with its pattern. The pot takes the picked colour itself, while the pattern
    // takes one of the swatch's two tints: _gray for white paint, _white for blue.
    elements->objetcs.push_back({pot, pattern});
    std::vector<ColorPickElement*> picks;
    for (engine::Color c : {engine::Color{1, 1, 1, 1}, engine::Color{0, 0, 1, 1}}) {
        GameObject* swatch = GameObject::Create("Swatch", swatches->transform());
        auto* pick = swatch->AddComponent<ColorPickElement>();
        pick->colorPick = GameObject::Create("Colour", swatch->transform())->AddComponent<engine::SpriteRenderer>();
        pick->colorPick->color = c;
        pick->selection = GameObject::Create("Selection", swatch->transform())->AddComponent<engine::SpriteRenderer>();
        pick->paintElements = elements;
        picks.push_back(pick);
    }
    StepFrame();
    EXPECT_EQ(canvas->GetColor(), (engine::Color32{255, 44, 45, 255})) << "the first colour at start";
    engine::PointerEventData data;
    picks[0]->OnPointerClick(data);
    EXPECT_EQ(pattern->color, picks[0]->_gray) << "white paint shows a gray pattern";
    EXPECT_EQ(canvas->GetColor(), (engine::Color32{255, 255, 255, 255}));
    picks[1]->OnPointerClick(data);
    EXPECT_EQ(pot->color, (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(pattern->color, picks[1]->_white);
    // Picking one swatch must also mark the other unselected, so that the row shows a single
    // choice.
    EXPECT_EQ(picks[1]->selection->color, picks[1]->_active);
    EXPECT_EQ(picks[0]->selection->color, picks[0]->_deactive);
    EXPECT_EQ(ColorPickElement::PickedColor, (engine::Color{0, 0, 1, 1}));

    // With the paste tool the two colours part: the click records white in PickedColor while the
    // canvas keeps the blue from before.
    canvas->UsePaster(stamp, true);
    picks[0]->OnPointerClick(data);
    EXPECT_EQ(canvas->GetColor(), (engine::Color32{0, 0, 255, 255})) << "the paste tool keeps its colours";
    EXPECT_EQ(ColorPickElement::PickedColor, (engine::Color{1, 1, 1, 1}));
}

TEST_F(PaintTrayTest, ToolButtonsTurnTheChosenOneAndSelectItsTool) {
    GameObject* row = GameObject::Create("Row");
    // Both buttons hang under one row, where a click on one is expected to turn the other back.
    auto make = [&](paint::DrawMode mode) {
        auto* b = GameObject::Create("Button", row->transform())->AddComponent<GBBrush>();
        b->_DrawMode = mode;
        b->_Brush = stamp;
        return b;
    };
    GBBrush* spray = make(paint::DrawMode::Spray);
    GBBrush* pro = make(paint::DrawMode::ScatterPro);
    StepFrame();
    engine::PointerEventData data;
    spray->OnPointerClick(data);
    EXPECT_EQ(canvas->drawMode(), paint::DrawMode::Spray);
    EXPECT_NEAR(spray->transform()->localEulerAngles().z, 30, 1e-3f);
    pro->OnPointerClick(data);
    // ScatterPro leaves the canvas on Spray from the click before, yet its button still turns to
    // 30 degrees and the spray button returns to 0. The turn therefore shows the last button
    // clicked, not the canvas tool.
    EXPECT_EQ(canvas->drawMode(), paint::DrawMode::Spray) << "this button selects nothing";
    EXPECT_NEAR(pro->transform()->localEulerAngles().z, 30, 1e-3f);
    EXPECT_NEAR(spray->transform()->localEulerAngles().z, 0, 1e-3f);
}

} // namespace
} // namespace cars::garage


// The coloring book's screens: the wrapping scroll, sections, palette arrangement and snapping,
// tools, layout by aspect, undo and redo buttons, saving pictures, and sounds.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ImageCodec.h"
#include "engine/core/StoredSettings.h"
#include "engine/device/Gallery.h"
#include "engine/kits/coloring/ColoringCanvas.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "src/appstate/UserPreferences.h"
#include "src/minigames/coloring/ArrangementObjects.h"
#include "src/minigames/coloring/IconButtonController.h"
#include "src/minigames/coloring/CanvasButtons.h"
#include "src/minigames/coloring/InfiniteScroll.h"
#include "src/minigames/coloring/PaintingSounds.h"
#include "src/minigames/coloring/PaletteTools.h"
#include "src/minigames/coloring/Palettes.h"
#include "src/minigames/coloring/SaveImageButtonController.h"
#include "src/minigames/coloring/ScreenLayout.h"
#include "src/minigames/coloring/SelectionPagesController.h"
#include "src/minigames/coloring/Snaping.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "src/shell/sounds/SoundController.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Coloring::Scripts;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Both anchors get the same point, so the rect keeps the size given here and does not stretch with
// its parent. They are set before the size and position, which are measured against them.
RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vector2 anchored = {},
                        Vector2 size = {100, 100}, Vector2 anchor = {0.5f, 0.5f}) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(go->transform());
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(anchored);
    return rect;
}

class Book : public engine::test::EngineTest {
protected:
    // Builds an 800 x 600 screen with an orthographic camera. A half height of 5 makes the view 10
    // world units high, so 60 canvas units are one world unit; the distances in the selection
    // tests rest on this.
    Book() {
        engine::Screen::info().width = 800;
        engine::Screen::info().height = 600;
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = root->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas->planeDistance = 5;
        canvas->SetWorldCamera(camera);
        // The selected page is held by the kit and not by the scene, so one left by an earlier
        // test has to be cleared.
        engine::coloring::ColoringKit::ClearSelectedPage();
    }
    // The gallery, the clock and the section id are static state that outlives the fixture.
    // Without this a later test would start with the fake gallery or at another section.
    ~Book() override {
        engine::Gallery::Reset();
        SaveImageButtonController::localTime = nullptr;
        SelectionPagesController::SectionId = 0;
    }

    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
};

// ---- Wrapping scroll ---------------------------------------------------------------------------

TEST_F(Book, WrappingScrollMovesItemsPastTheEndsToTheOtherEnd) {
    RectTransform* view = MakeRect("View", canvas->transform(), {}, {400, 100});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetVertical(false);
    RectTransform* content = MakeRect("Content", view, {}, {400, 100});
    scroll->SetContent(content);
    std::vector<RectTransform*> items;
    // Puts the items at 0, 100, 200 and 300. The wrap distance follows from this spacing: four
    // items of 100 make 400.
    for (int i = 0; i < 4; ++i) items.push_back(MakeRect("Item" + std::to_string(i), content, {i * 100.0f, 0}));
    auto* wrap = view->gameObject()->AddComponent<InfiniteScroll>();
    wrap->Init();
    // With the content at 0 the items lie within -200 and 300, so this first call moves none of
    // them.
    wrap->OnScroll({});
    EXPECT_FLOAT_EQ(wrap->_disableMarginX, 200);  // spacing 100 x 4 items x 0.5

    // Exactly at -margin nothing wraps; beyond margin + 100 on the positive side the item does.
    content->SetAnchoredPosition({-200, 0});  // item 0 at -200
    wrap->OnScroll({});
    EXPECT_FLOAT_EQ(items[0]->anchoredPosition().x, 0);
    content->SetAnchoredPosition({-201, 0});
    wrap->OnScroll({});
    EXPECT_FLOAT_EQ(items[0]->anchoredPosition().x, 400);  // moved right by 4 x 100
    EXPECT_EQ(content->GetChild(3), items[0]);               // and the first child went to the end

    // Item 0 went to 400 above, so the row is set back by hand before the other end is tried. Only
    // positions are restored here, not the order of the children.
    content->SetAnchoredPosition({0, 0});
    items[0]->SetAnchoredPosition({0, 0});
    items[3]->SetAnchoredPosition({300, 0});
    wrap->OnScroll({});
    EXPECT_FLOAT_EQ(items[3]->anchoredPosition().x, 300);  // 300 is not beyond 200 + 100
    items[3]->SetAnchoredPosition({301, 0});
    wrap->OnScroll({});
    // One unit past the limit is enough: 301 - 4 x 100 = -99.
    EXPECT_FLOAT_EQ(items[3]->anchoredPosition().x, -99);
}

TEST_F(Book, WrappingScrollRefusesBothDirections) {
    RectTransform* view = MakeRect("View", canvas->transform());
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(true);
    scroll->SetContent(MakeRect("Content", view));
    auto* wrap = view->gameObject()->AddComponent<InfiniteScroll>();
    wrap->Init();
    EXPECT_TRUE(wrap->_isHorizontal && wrap->_isVertical);
    // The flag still being false after a scroll event shows that the wrap does not set itself up
    // when the list can move along both axes.
    wrap->OnScroll({});
    EXPECT_FALSE(wrap->_hasDisabledGridComponents);
}

// ---- Page selection ------------------------------------------------------------------------------

class Selection : public Book {
protected:
    // Three sections of two page buttons each; 600 canvas units are 10 world units here.
    SelectionPagesController* Build() {
        RectTransform* view = MakeRect("Strip", canvas->transform(), {}, {800, 600});
        // The strip is built while inactive and switched on at the end, so the controller starts
        // with its sections, dots, selecter and back button already assigned.
        view->gameObject()->SetActive(false);
        auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        scroll->SetVertical(false);
        RectTransform* content = MakeRect("Content", view, {}, {800, 600});
        scroll->SetContent(content);
        view->gameObject()->AddComponent<InfiniteScroll>();
        auto* controller = view->gameObject()->AddComponent<SelectionPagesController>();
        controller->sectionOffset = 1800;  // 30 world units
        RectTransform* dotsRow = MakeRect("Dots", canvas->transform(), {0, -250}, {300, 40});
        for (int s = 0; s < 3; ++s) {
            RectTransform* section = MakeRect("Section" + std::to_string(s), canvas->transform(), {}, {800, 600});
            auto* pages = section->gameObject()->AddComponent<SectionOfPages>();
            pages->pagesConteiner = MakeRect("Pages", section);
            for (int p = 0; p < 2; ++p) MakeRect("Page" + std::to_string(p), pages->pagesConteiner.get());
            pages->color = {0.1f * s, 0.2f, 0.3f, 1};
            controller->sections.emplace_back(pages);
            // The dots stand at -100, 0 and 100, in the order of the sections, so dot s belongs to
            // section s.
            controller->dots.emplace_back(MakeRect("Dot" + std::to_string(s), dotsRow, {s * 100.0f - 100, 0}));
        }
        RectTransform* selecter = MakeRect("Selecter", canvas->transform());
        selecter->gameObject()->AddComponent<engine::Image>();
        controller->selecter = selecter;
        GameObject* back = MakeRect("Back", canvas->transform())->gameObject();
        // The back button starts at scale 0, the state from which it pops in.
        back->transform()->SetLocalScale({0, 0, 0});
        controller->backButton = back;
        view->gameObject()->SetActive(true);
        return controller;
    }
};

TEST_F(Selection, SectionsStartAtTheLastSeenOneAndWrapToTheRight) {
    // The id is static and survives a change of scene, so setting it before Build stands for a
    // player who comes back to the third section.
    SelectionPagesController::SectionId = 2;
    SelectionPagesController* c = Build();
    StepFrame();
    auto x = [&](int s) { return static_cast<RectTransform*>(c->sections[static_cast<size_t>(s)]->transform())->anchoredPosition().x; };
    // Sections are laid out from the current one and wrap round. With the id at 2, section s
    // stands (s - 2 + 3) % 3 steps to the right: section 0 one step, 1800, and section 1 two
    // steps, 3600.
    EXPECT_FLOAT_EQ(x(2), 0);
    EXPECT_FLOAT_EQ(x(0), 1800);
    EXPECT_FLOAT_EQ(x(1), 3600);
    EXPECT_EQ(SelectionPagesController::SectionId, 2);
    EXPECT_EQ(c->selecter->parent(), c->dots[2].get());
    EXPECT_TRUE(c->sections[2]->gameObject()->activeSelf());
    EXPECT_TRUE(c->sections[0]->gameObject()->activeSelf());   // 30 world units away: within 45
    EXPECT_FALSE(c->sections[1]->gameObject()->activeSelf());  // 60: beyond
}

TEST_F(Selection, BackButtonMakesTheNextVisitStartAtTheFirstSection) {
    SelectionPagesController::SectionId = 2;
    SelectionPagesController* c = Build();
    StepFrame();
    // The tap alone must reset the id; no frame passes between it and the check.
    c->OnTapBackButton();
    EXPECT_EQ(SelectionPagesController::SectionId, 0);
}

TEST_F(Selection, CurrentSectionIsTheActiveOneNearTheOriginAndStaysWhileMoving) {
    SelectionPagesController* c = Build();
    StepFrame();
    RectTransform* content = c->_scrollRect->content();
    // 900 canvas units are 15 world units, so sections 0 and 1 are both 15 away from the origin
    // and the last id has to stay.
    content->SetAnchoredPosition({-900, 0});  // half-way: no section within 5 units
    StepFrame();
    EXPECT_EQ(SelectionPagesController::SectionId, 0);
    content->SetAnchoredPosition({-1800 + 200, 0});  // section 1 within 3.3 units
    StepFrame();
    EXPECT_EQ(SelectionPagesController::SectionId, 1);
    EXPECT_EQ(c->selecter->parent(), c->dots[1].get());
    // The content then returns to 0, which puts section 0 exactly at the origin, so only the
    // cleared flag can keep the id at 1.
    c->sections[0]->isActive = false;
    content->SetAnchoredPosition({0, 0});  // section 0 is near but not active
    StepFrame();
    EXPECT_EQ(SelectionPagesController::SectionId, 1);
}

TEST_F(Selection, PageTapsDoNothingDuringTheFirstSecondAndAfterAPageWasChosen) {
    engine::Content::RegisterLabel("pages", false);
    // The tap leads to loading a scene, so a scene with an empty build function is registered
    // under the key that the icon uses.
    engine::Content::RegisterScene("Painting", "pages", [](engine::Scene) {});
    SelectionPagesController* c = Build();
    GameObject* host = GameObject::Create("Managers");
    host->AddComponent<GlobalSceneManager>();
    RectTransform* pageButton = c->sections[0]->pagesConteiner->GetChild(0) ? static_cast<RectTransform*>(c->sections[0]->pagesConteiner->GetChild(0)) : nullptr;
    ASSERT_NE(pageButton, nullptr);
    auto* icon = pageButton->gameObject()->AddComponent<IconButtonController>();
    auto page = std::make_shared<engine::coloring::PageConfig>();
    page->name = "cat";
    page->uniqueId = "cat";
    page->isOutline = false;
    icon->Page = page;
    icon->sceneForLoading.key = "Painting";
    StepFrame();
    // The counter is compared as a difference, so the test does not depend on the value it starts
    // from.
    const int before = UserPreferences::Instance()->trackFinishCount();
    // One frame and 0.9 s are still within the first second, so this tap must be ignored. The 0.2
    // s that follow bring the total past 1 s.
    StepSeconds(0.9f);
    icon->ButtonClick();
    EXPECT_EQ(engine::coloring::ColoringKit::selectedPage(), nullptr);
    StepSeconds(0.2f);  // the back button's pop-in ended after 1 s
    EXPECT_TRUE(c->canTap);
    icon->ButtonClick();
    EXPECT_EQ(engine::coloring::ColoringKit::selectedPage(), page);
    EXPECT_EQ(UserPreferences::Instance()->trackFinishCount(), before + 1);
    // Choosing a page also switches off the scroll, so the strip cannot be dragged while the scene
    // is changing.
    EXPECT_FALSE(c->_scrollRect->enabled());
}

// ---- Palette arrangement and snapping --------------------------------------------------------------

struct SlotCase {
    int count;
    // The entry that the list is arranged around. With 10 entries and id 2, entry 2 sits in slot
    // 6; slot 9 holds entry 5 and slot 0 entry 6, so the order runs on from the last slot to the
    // first.
    int freeObjectId;
    int slot;
    int entry;
};
class Arrangement : public ::testing::TestWithParam<SlotCase> {};
TEST_P(Arrangement, EntryInSlot) {
    const SlotCase& c = GetParam();
    EXPECT_EQ(ArrangementObjects::EntryInSlot(c.slot, c.count, c.freeObjectId), c.entry);
}
INSTANTIATE_TEST_SUITE_P(Slots, Arrangement,
                         ::testing::Values(SlotCase{10, 2, 0, 6}, SlotCase{10, 2, 6, 2}, SlotCase{10, 2, 9, 5},
                                           SlotCase{4, 1, 0, 3}, SlotCase{4, 1, 2, 1}, SlotCase{6, 0, 0, 0},
                                           SlotCase{43, 20, 6, 20}, SlotCase{1, 0, 0, 0}));

TEST_F(Book, ArrangementPlacesEntriesDownFromTheStartPoint) {
    RectTransform* column = MakeRect("Column", canvas->transform());
    // The column stays inactive until the entries and numbers are set, because the arrangement is
    // made when it is switched on.
    column->gameObject()->SetActive(false);
    auto* arrangement = column->gameObject()->AddComponent<ArrangementObjects>();
    for (int i = 0; i < 4; ++i) arrangement->childs.emplace_back(MakeRect("E" + std::to_string(i), column, {7, 0}));
    arrangement->freeObjectId = 1;
    arrangement->startPoint = 300;
    arrangement->spacing = 100;
    column->gameObject()->SetActive(true);
    // An entry's y is startPoint - slot x spacing. With 4 entries and id 1, entry 3 is in slot 0
    // at 300 and entry 1 in slot 2 at 300 - 200 = 100. The x given at creation is kept.
    EXPECT_FLOAT_EQ(arrangement->childs[3]->anchoredPosition().y, 300);  // slot 0
    EXPECT_FLOAT_EQ(arrangement->childs[1]->anchoredPosition().y, 100);  // slot 2
    EXPECT_FLOAT_EQ(arrangement->childs[1]->anchoredPosition().x, 7);
}

class Palette : public Book {
protected:
    // A colour list of `n` entries in a vertical snapping scroll.
    void Build(int n, int freeId) {
        line = GameObject::Create("Line")->AddComponent<engine::coloring::LineConfig>();
        RectTransform* view = MakeRect("Colors", canvas->transform(), {}, {100, 600});
        view->gameObject()->SetActive(false);
        scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        scroll->SetHorizontal(false);
        content = MakeRect("Content", view, {}, {100, 600});
        scroll->SetContent(content);
        content->gameObject()->SetActive(false);
        auto* arrangement = content->gameObject()->AddComponent<ArrangementObjects>();
        arrangement->freeObjectId = freeId;
        arrangement->spacing = 100;
        for (int i = 0; i < n; ++i) {
            RectTransform* e = MakeRect("Color" + std::to_string(i), content, {0, 0}, {80, 80});
            auto* entry = e->gameObject()->AddComponent<BrushColorToggleController>();
            // Red is the entry's index divided by ten, so the line's colour tells which entry
            // wrote it: 0.2 means entry 2. This holds distinct valid colours for up to eleven
            // entries.
            entry->Color = {i / 10.0f, 0, 0, 1};
            entry->ColorName = "c" + std::to_string(i);
            entry->LineConfig = line;
            arrangement->childs.emplace_back(e);
        }
        content->gameObject()->SetActive(true);
        view->gameObject()->AddComponent<InfiniteScroll>();
        list = view->gameObject()->AddComponent<ColorOnSelect>();
        list->paintingObjectsContainer = arrangement;
        // The entries have to be collected first, because the loop below goes through
        // paintsObjects to tell each one which Snaping it belongs to.
        list->InitObjects();
        snap = view->gameObject()->AddComponent<Snaping>();
        snap->objectType = Snaping::ObjectType::Color;
        for (auto& e : list->paintsObjects) e->parentForSelect = snap;
        // Switched on only after the scroll, the wrap, the list and the snapping are joined up;
        // the frame after it lets them do their first update.
        view->gameObject()->SetActive(true);
        StepFrame();
    }
    engine::coloring::LineConfig* line = nullptr;
    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    ColorOnSelect* list = nullptr;
    Snaping* snap = nullptr;
};

TEST_F(Palette, SetUpSelectsTheFreeEntryAndWritesItsColour) {
    Build(10, 2);
    // Nothing has been dragged or tapped yet, so the selection comes from the set-up alone.
    EXPECT_EQ(snap->_currentId, 2);
    EXPECT_FLOAT_EQ(line->color.r, 0.2f);
    EXPECT_TRUE(list->paintsObjects[2]->isInit);
    EXPECT_FLOAT_EQ(list->paintsObjects[2]->transform()->localPosition().x, -8);  // the selected entry moves in
}

struct SnapCase {
    const char* name;
    int steps;     // entry steps the content is moved up (negative: down)
    int expected;  // selected entry, from 2 of 10
};
// The expected entry is (2 + steps) modulo 10. Up three gives 5, down three gives -1, which wraps
// to 9, and up eight gives 10, which wraps to 0.
class Snapping : public Palette, public ::testing::WithParamInterface<SnapCase> {};
TEST_P(Snapping, ReleasedListSnapsAndSelectsTheEntryStepsAway) {
    Build(10, 2);
    const SnapCase& c = GetParam();
    engine::PointerEventData data;
    snap->OnBeginDrag(data);  // a drag lets the list snap again
    // Moves one entry spacing of 100 per update instead of jumping to the end, so the list can
    // wrap on the way. The extra unit takes the content just past each entry, and zero steps skip
    // the loop.
    for (int i = 1; i <= std::abs(c.steps); ++i) {
        content->SetAnchoredPosition({0, (c.steps > 0 ? 1.0f : -1.0f) * (i * 100.0f + 1.0f)});
        snap->Update();
    }
    snap->OnEndDrag(data);
    // Stops what is left of the movement, since a list that is still fast would not snap in the
    // update below.
    scroll->StopMovement();
    snap->Update();
    EXPECT_EQ(snap->_currentId, c.expected);
    EXPECT_FLOAT_EQ(line->color.r, c.expected / 10.0f);
}
INSTANTIATE_TEST_SUITE_P(Steps, Snapping,
                         ::testing::Values(SnapCase{"UpThree", 3, 5}, SnapCase{"DownThree", -3, 9},
                                           SnapCase{"UpEightWraps", 8, 0}, SnapCase{"None", 0, 2}),
                         [](const ::testing::TestParamInfo<SnapCase>& param) { return std::string(param.param.name); });

TEST_F(Palette, FastListDoesNotSnapUntilItSlowsDown) {
    Build(10, 2);
    engine::PointerEventData data;
    snap->OnBeginDrag(data);
    // One spacing and one unit more, so the entry due for selection is 3.
    content->SetAnchoredPosition({0, 101});
    snap->Update();
    snap->OnEndDrag(data);
    // At 2000 the old selection stays, while at 1499 the list snaps, so the speed limit lies
    // between the two.
    scroll->SetVelocity({0, 2000});
    snap->Update();
    EXPECT_EQ(snap->_currentId, 2);
    scroll->SetVelocity({0, 1499});
    snap->Update();
    EXPECT_EQ(snap->_currentId, 3);
}

TEST(PaletteColors, FortyThreeLinesGiveTheNamedColours) {
    const auto colors = ParseColorLines(PaletteColorLines());
    ASSERT_EQ(colors.size(), 43u);
    // Packs the channels as 0xRRGGBB, so r 0xF5, g 0x7A and b 0x91 give 0xF57A91. Alpha is left
    // out and checked on its own.
    auto hex = [](const PaletteColor& c) {
        const engine::Color32 v = engine::Color32::FromColor(c.color);
        return (v.r << 16) | (v.g << 8) | v.b;
    };
    EXPECT_EQ(colors[0].name, "cayenne");
    EXPECT_EQ(hex(colors[0]), 0xF57A91);
    EXPECT_EQ(colors[25].name, "seafoam");
    EXPECT_EQ(hex(colors[25]), 0xFA8C30);
    EXPECT_EQ(colors[42].name, "snow");
    EXPECT_EQ(hex(colors[42]), 0xF65761);
    EXPECT_FLOAT_EQ(colors[30].color.a, 1.0f);
    // Empty lines are dropped, broken ones skipped.
    EXPECT_EQ(ParseColorLines(".A { background-color: #010203; }\n\n\r\nbroken\n.B { x: #zzzzzz; }").size(), 1u);
}

// ---- Tools ------------------------------------------------------------------------------------------

class Tools : public Book {
protected:
    Tools() {
        line = GameObject::Create("Line")->AddComponent<engine::coloring::LineConfig>();
        // The line's name is also the key under which the name of the chosen brush is stored; the
        // first test below reads it back.
        line->lineName = "PaintLine";
        RectTransform* column = MakeRect("Tools", canvas->transform());
        // The column is switched on after both tools are listed and one is marked, so the
        // coordinator finds its starting tool at once.
        column->gameObject()->SetActive(false);
        coordinator = column->gameObject()->AddComponent<PaletteToolsController>();
        GameObject* barObject = GameObject::Create("Bar");
        bar = barObject->AddComponent<ScrollBarSelect>();
        coordinator->scrollBar = bar;
        brushList = MakeList(TypeOfTools::ToolTypes::Brush);
        patternList = MakeList(TypeOfTools::ToolTypes::Patterns);
        brush = MakeTool<BrushToolController>(column, "Brush", TypeOfTools::ToolTypes::Brush, 1.0f);
        // This stands for the mark made in the scene. The pattern tool is left unmarked, so the
        // start has one clear choice.
        brush->isSelected = true;
        pattern = MakeTool<PatternToolController>(column, "Pattern", TypeOfTools::ToolTypes::Patterns, 2.0f);
        pattern->brush.shape = engine::coloring::BrushShape::Pattern;
        column->gameObject()->SetActive(true);
        StepFrame();
    }
    // Makes an empty list for one kind of tool and registers it with the bar, which shows or hides
    // lists by that kind.
    TypeOfTools* MakeList(TypeOfTools::ToolTypes kind) {
        auto* list = GameObject::Create("List")->AddComponent<TypeOfTools>();
        list->toolTypes = kind;
        bar->typeOfToolsPaint.emplace_back(list);
        return list;
    }
    // The slide is the tool's first child, so tests reach it with GetChild(0). The end position of
    // 40 is where it must stand once the tool is selected. Giving each tool its own scale lets the
    // line's scale tell which tool was applied.
    template <class T>
    T* MakeTool(RectTransform* column, const char* name, TypeOfTools::ToolTypes kind, float scale) {
        RectTransform* rect = MakeRect(name, column);
        MakeRect("Slide", rect);
        auto* tool = rect->gameObject()->AddComponent<T>();
        tool->toolTypes = kind;
        tool->lineConfig = line;
        tool->brush.name = name;
        tool->scale = scale;
        tool->_endPosition = 40;
        coordinator->tools.emplace_back(tool);
        return tool;
    }
    engine::coloring::LineConfig* line = nullptr;
    PaletteToolsController* coordinator = nullptr;
    ScrollBarSelect* bar = nullptr;
    TypeOfTools* brushList = nullptr;
    TypeOfTools* patternList = nullptr;
    BrushToolController* brush = nullptr;
    PatternToolController* pattern = nullptr;
};

TEST_F(Tools, TheBrushMarkedInTheSceneIsSelectedAtStart) {
    EXPECT_EQ(line->brush.name, "Brush");
    EXPECT_EQ(engine::StoredSettings::GetString("PaintLine"), "Brush");
    // Half a second gives the bar's movement time to finish before the lists are checked.
    StepSeconds(0.5f);
    EXPECT_TRUE(brushList->gameObject()->activeSelf());
    EXPECT_FALSE(patternList->gameObject()->activeSelf());
    EXPECT_TRUE(brush->isSelected);
}

TEST_F(Tools, PatternToolMakesTheLineWhiteAndAColourTintsItAfterwards) {
    // Starts from red, so white afterwards can only come from the pattern tool.
    line->color = {1, 0, 0, 1};
    pattern->Tap();
    EXPECT_EQ(line->color, engine::Color::white());
    EXPECT_EQ(line->brush.shape, engine::coloring::BrushShape::Pattern);
    EXPECT_FLOAT_EQ(line->scale, 2.0f);
    EXPECT_TRUE(pattern->isSelected);
    EXPECT_FALSE(brush->isSelected);
    StepSeconds(0.5f);
    EXPECT_TRUE(patternList->gameObject()->activeSelf());
    EXPECT_FALSE(brushList->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(static_cast<RectTransform*>(pattern->transform()->GetChild(0))->anchoredPosition().x, 40);

    auto* entry = MakeRect("Red", canvas->transform())->gameObject()->AddComponent<Hestrovi::UI::ChangeColorOnClickController>();
    entry->LineConfig = line;
    entry->Color = {0, 0, 1, 1};
    engine::PointerEventData data;
    // The click is sent to the entry directly, without going through the event system. It changes
    // the colour alone and must leave the pattern brush in place.
    entry->OnPointerClick(data);
    EXPECT_EQ(line->color, (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(line->brush.shape, engine::coloring::BrushShape::Pattern);  // the texture's tool stays
}

TEST_F(Tools, TappingTheSelectedToolChangesNothing) {
    // No tool here has the scale 9. If the tap applied the brush again, the scale would fall back
    // to its 1.
    line->scale = 9;
    brush->Tap();
    EXPECT_FLOAT_EQ(line->scale, 9);
}

TEST_F(Tools, DefaultKindSlidesThePanelsBackAndHidesTheOtherLists) {
    RectTransform* panel = MakeRect("Panel", canvas->transform());
    // The two points are the panel's place for the default kind and its place while a tool list is
    // open, so x goes from 0 to 200 and back to 0.
    bar->panel.push_back({panel, {0, 0}, {200, 0}});
    bar->ScrollMovement(TypeOfTools::ToolTypes::Brush);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 200);
    bar->ScrollMovement(TypeOfTools::ToolTypes::Default);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 0);
    EXPECT_FALSE(brushList->gameObject()->activeSelf());
    EXPECT_FALSE(patternList->gameObject()->activeSelf());
}

// ---- Layout by aspect -------------------------------------------------------------------------------

struct AspectCase {
    const char* name;
    float aspect;
    float toolsMinX;      // the tools panel's minimum offset x
    float paletteMaxX;    // the palette panel's maximum offset x (from 0)
    float scale;          // a brush button's scale
    bool buttonsMove;     // photo and save to the left corners
};
// The cases sit close to the limits: 1.34 leaves the layout as built and 1.35 changes it. The
// buttons follow a higher limit, still unmoved at 1.35 and moved at 1.5.
class Layout : public Book, public ::testing::WithParamInterface<AspectCase> {};
TEST_P(Layout, ByAspect) {
    const AspectCase& c = GetParam();
    RectTransform* tools = MakeRect("Tools", canvas->transform());
    tools->SetOffsetMin({-10, -5});
    RectTransform* palette = MakeRect("Palette", canvas->transform());
    palette->SetOffsetMax({0, 30});
    RectTransform* button = MakeRect("Brush", canvas->transform());
    RectTransform* child = MakeRect("Icon", button, {}, {0.5f, 0.8f});
    auto* tool = button->gameObject()->AddComponent<PaletteTool>();
    tool->toolTypes = TypeOfTools::ToolTypes::Brush;
    GameObject* host = GameObject::Create("Layout");
    // The host stays inactive, so the layout is set only by the ApplyAspect calls below and not by
    // the aspect of the 800 x 600 test screen.
    host->SetActive(false);
    auto* resize = host->AddComponent<ResizingByAspectRation>();
    resize->toolsPanel = tools;
    resize->paletteTools = palette;
    resize->palettes.emplace_back(button);
    resize->ApplyAspect(c.aspect);
    EXPECT_FLOAT_EQ(tools->offsetMin().x, c.toolsMinX);
    EXPECT_FLOAT_EQ(palette->offsetMax().x, c.paletteMaxX);
    EXPECT_FLOAT_EQ(button->localScale().x, c.scale);
    // A scale of 1 marks the cases in which nothing is resized, so the checks on the palette's
    // height and the icon's anchor apply only to the others.
    if (c.scale != 1.0f) {
        EXPECT_FLOAT_EQ(palette->offsetMax().y, 0);
        EXPECT_FLOAT_EQ(child->anchorMin().x, 0.5f);
        // The icon's anchor changes only beyond 2: at exactly 2.0 it is still 0.7, and at 2.2 it
        // is 0.5.
        EXPECT_NEAR(child->anchorMin().y, c.aspect > 2 ? 0.5f : 0.7f, 1e-5f);
    }

    RectTransform* save = MakeRect("Save", canvas->transform());
    RectTransform* photo = MakeRect("Photo", canvas->transform());
    auto* system = host->AddComponent<SystemToolController>();
    system->saveButton = save;
    system->cameraButton = photo;
    system->saveButtonPosition = {20, -20};
    system->cameraButtonPosition = {20, 20};
    system->ApplyAspect(c.aspect);
    // The comparison itself is checked against the flag, so the cases that should not move also
    // fail if the button ends up in the corner.
    EXPECT_EQ(save->anchorMin() == Vector2(0, 1), c.buttonsMove);
    EXPECT_EQ(photo->pivot() == Vector2(0, 0), c.buttonsMove);
    if (c.buttonsMove) {
        EXPECT_EQ(save->anchoredPosition(), Vector2(20, -20));
    }
}
INSTANTIATE_TEST_SUITE_P(Aspects, Layout,
                         ::testing::Values(AspectCase{"Square", 1.0f, -10, 0, 1, false},
                                           AspectCase{"AtThreshold", 1.34f, -10, 0, 1, false},
                                           AspectCase{"JustAbove", 1.35f, -585, -60, 1.5f, false},
                                           AspectCase{"OneAndAHalf", 1.5f, -585, -60, 1.5f, true},
                                           AspectCase{"ExactlyTwo", 2.0f, -635, -120, 1.5f, true},
                                           AspectCase{"Wider", 2.2f, -735, -150, 1.5f, true}),
                         [](const ::testing::TestParamInfo<AspectCase>& param) { return std::string(param.param.name); });

TEST_F(Book, SplitScreenCameraKeepsHalfWidthAspect) {
    auto* split = camera->gameObject()->AddComponent<ColoringBook::Controllers::SplitScreenCameraAspectController>();
    (void)split;
    StepFrames(2);
    // Half of the width gives 400 / 600, about 0.67, where the whole screen would give 1.33.
    EXPECT_FLOAT_EQ(camera->aspect(), 800 * 0.5f / 600);
}

// ---- Undo and redo buttons ------------------------------------------------------------------------------

TEST_F(Book, UndoAndRedoButtonsAreInteractableExactlyWhenPossible) {
    RectTransform* pageRect = MakeRect("Page", canvas->transform(), {}, {400, 300});
    auto* page = pageRect->gameObject()->AddComponent<engine::coloring::ColoringCanvas>();
    auto config = std::make_shared<engine::coloring::PageConfig>();
    config->uniqueId = "undo_page";
    // The page is opened with an outline of 40 x 30, so the stroke at (10, 10) further down lies
    // inside it.
    config->outline = std::make_shared<engine::PixelBuffer>(40, 30);
    ASSERT_TRUE(page->OpenPage(config));
    auto makeButton = [&](const char* name) {
        RectTransform* r = MakeRect(name, canvas->transform());
        r->gameObject()->AddComponent<engine::Image>();
        return r->gameObject()->AddComponent<engine::Button>();
    };
    engine::Button* undoButton = makeButton("Undo");
    auto* undo = undoButton->gameObject()->AddComponent<Hestrovi::UI::UndoActiveButtonController>();
    undo->Canvas = page;
    engine::Button* redoButton = makeButton("Redo");
    auto* redo = redoButton->gameObject()->AddComponent<Hestrovi::UI::RedoActiveButtonController>();
    redo->Canvas = page;
    // The controllers bring their buttons up to date in the frame, so a frame is stepped after
    // each change before the buttons are read.
    StepFrame();
    EXPECT_FALSE(undoButton->interactable());
    EXPECT_FALSE(redoButton->interactable());
    engine::coloring::StrokeStyle style;
    // A stroke that is begun and ended without moving still counts as one step to undo. It is the
    // only one, so a single undo empties that side and fills the redo side.
    page->surface().BeginStroke(style, {10, 10});
    page->surface().EndStroke();
    StepFrame();
    EXPECT_TRUE(undoButton->interactable());
    EXPECT_FALSE(redoButton->interactable());
    // Undo goes through the button's own click event, which also shows that the controller has
    // attached itself to it.
    undoButton->onClick.Invoke();
    StepFrame();
    EXPECT_FALSE(undoButton->interactable());
    EXPECT_TRUE(redoButton->interactable());
}

TEST_F(Book, LeavingThroughTheSceneButtonLeavesNoPageSelected) {
    engine::Content::RegisterLabel("book", false);
    engine::Content::RegisterScene("ColoringPages", "book", [](engine::Scene) {});
    // A page has to be selected beforehand, or the null after Open would prove nothing.
    engine::coloring::ColoringKit::SetSelectedPage(std::make_shared<engine::coloring::PageConfig>());
    auto* leave = GameObject::Create("Leave")->AddComponent<Hestrovi::UI::OpenSceneOnClickController>();
    leave->SceneName = "ColoringPages";
    leave->Open();
    // The selection is gone as soon as Open returns, while the change of scene needs the frames
    // stepped below.
    EXPECT_EQ(engine::coloring::ColoringKit::selectedPage(), nullptr);
    StepFrames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "ColoringPages");
}

// ---- Saving pictures --------------------------------------------------------------------------------

TEST(PictureName, TwoDigitFieldsAndTheTwentyFourHourClock) {
    // In std::tm years count from 1900 and months from 0, so 126 and 11 mean December 2026. The
    // name is built as year, month, day, then the time, each with two digits.
    std::tm morning{};
    morning.tm_year = 126;
    morning.tm_mon = 11;
    morning.tm_mday = 26;
    morning.tm_hour = 3;
    morning.tm_min = 5;
    morning.tm_sec = 9;
    std::tm evening = morning;
    // Only the hour differs from the morning: 3 must give 03 and 15 must stay 15, so a twelve-hour
    // clock would fail here.
    evening.tm_hour = 15;
    EXPECT_EQ(SaveImageButtonController::PictureName(morning), "Picture_26-12-26_03-05-09");
    EXPECT_EQ(SaveImageButtonController::PictureName(evening), "Picture_26-12-26_15-05-09");
}

class Saving : public Book {
protected:
    Saving() {
        // The fake records what is saved and how often permission is asked for, so no picture
        // reaches a real gallery.
        gallery = engine::Gallery::InstallFake();
        // A fixed clock makes the file name predictable: this time gives
        // Picture_26-01-02_17-04-05.
        SaveImageButtonController::localTime = [] {
            std::tm t{};
            t.tm_year = 126;
            t.tm_mon = 0;
            t.tm_mday = 2;
            t.tm_hour = 17;
            t.tm_min = 4;
            t.tm_sec = 5;
            return t;
        };
        RectTransform* pageRect = MakeRect("Page", canvas->transform(), {}, {400, 300});
        page = pageRect->gameObject()->AddComponent<engine::coloring::ColoringCanvas>();
        auto config = std::make_shared<engine::coloring::PageConfig>();
        config->uniqueId = "save_page";
        config->outline = std::make_shared<engine::PixelBuffer>(64, 48);
        page->OpenPage(config);
        GameObject* voice = GameObject::Create("Voice");
        auto* source = voice->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        sounds = voice->AddComponent<SoundController>();
        sounds->player = source;
        RectTransform* buttonRect = MakeRect("Save", canvas->transform());
        buttonRect->gameObject()->AddComponent<engine::Image>();
        // The button's object is switched on only after the canvas, overlay, preview and sound are
        // assigned, as the save controller needs them from its start.
        buttonRect->gameObject()->SetActive(false);
        button = buttonRect->gameObject()->AddComponent<engine::Button>();
        save = buttonRect->gameObject()->AddComponent<SaveImageButtonController>();
        save->_canvasController = page;
        overlay = MakeRect("Overlay", canvas->transform())->gameObject();
        overlay->SetActive(false);
        save->Canvas = overlay;
        RectTransform* frame = MakeRect("Frame", canvas->transform());
        save->image = MakeRect("Preview", frame)->gameObject()->AddComponent<engine::RawImage>();
        // 4410 samples at 44100 per second make a sound of 0.1 s.
        save->cameraSound = engine::AudioClip::Create("shutter", 1, 44100, std::vector<float>(4410, 0.1f));
        buttonRect->gameObject()->SetActive(true);
        StepFrame();
    }
    std::shared_ptr<engine::RecordingGallery> gallery;
    engine::coloring::ColoringCanvas* page = nullptr;
    SoundController* sounds = nullptr;
    engine::Button* button = nullptr;
    SaveImageButtonController* save = nullptr;
    GameObject* overlay = nullptr;
};

TEST_F(Saving, AClickShowsThePictureAndSavesItOnceWithinTwoAndAHalfSeconds) {
    button->onClick.Invoke();
    // The picture is saved within the click itself; no frame has been stepped yet.
    ASSERT_EQ(gallery->saved.size(), 1u);
    EXPECT_EQ(gallery->saved[0].album, "DCIM/Pictures");
    EXPECT_EQ(gallery->saved[0].fileName, "Picture_26-01-02_17-04-05");
    EXPECT_EQ(gallery->saved[0].picture.width, 64);
    EXPECT_EQ(gallery->requests, 0);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(save->image->gameObject()->activeSelf());
    EXPECT_EQ(save->image->texture(), page->GetFullTexture());
    EXPECT_TRUE(sounds->player->isPlaying());

    StepSeconds(1.0f);
    // Stops the first shutter sound, so a sound heard after the next click could only come from
    // that click.
    sounds->player->Stop();
    button->onClick.Invoke();  // within 2.5 s: nothing, not even the sound
    EXPECT_EQ(gallery->saved.size(), 1u);
    EXPECT_FALSE(sounds->player->isPlaying());

    // Brings the time since the first click to 2.6 s, just past the 2.5 s for which the picture is
    // shown.
    StepSeconds(1.6f);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(save->image->gameObject()->activeSelf());
    // This flag marks the end of the showing. Once it is set a click counts again, as the second
    // saved picture proves.
    EXPECT_TRUE(save->_endPhoto);
    button->onClick.Invoke();
    EXPECT_EQ(gallery->saved.size(), 2u);
}

struct PermissionCase {
    const char* name;
    // The state before the click decides whether the player is asked at all, and the answer then
    // decides whether the picture is saved. Granted needs no request; the other two states lead to
    // one.
    engine::GalleryPermission before;
    engine::GalleryPermission answer;
    int requests;
    bool saved;
};
class Permission : public Saving, public ::testing::WithParamInterface<PermissionCase> {};
TEST_P(Permission, SaveWaitsForTheAnswer) {
    const PermissionCase& c = GetParam();
    gallery->permission = c.before;
    gallery->answer = c.answer;
    // The fake answers the request during the click, so the counts can be read straight away.
    button->onClick.Invoke();
    EXPECT_EQ(gallery->requests, c.requests);
    EXPECT_EQ(gallery->saved.size(), c.saved ? 1u : 0u);
    EXPECT_FALSE(save->_endPhoto);  // the picture is shown either way
}
INSTANTIATE_TEST_SUITE_P(
    Answers, Permission,
    ::testing::Values(PermissionCase{"Granted", engine::GalleryPermission::Granted, engine::GalleryPermission::Granted, 0, true},
                      PermissionCase{"AskedAndGranted", engine::GalleryPermission::ShouldAsk, engine::GalleryPermission::Granted, 1, true},
                      PermissionCase{"DeniedThenGranted", engine::GalleryPermission::Denied, engine::GalleryPermission::Granted, 1, true},
                      PermissionCase{"Refused", engine::GalleryPermission::Denied, engine::GalleryPermission::Denied, 1, false}),
    [](const ::testing::TestParamInfo<PermissionCase>& param) { return std::string(param.param.name); });

TEST_F(Book, DesktopGalleryWritesAPngUnderTheAlbum) {
    // A size that is not square, so a writer that swapped width and height would be noticed when
    // the file is decoded.
    engine::PixelBuffer picture(1024, 768, {10, 200, 30, 255});
    engine::DesktopGallery desktop((engine.persistentDataPath() / "gallery").string());
    std::string where;
    ASSERT_TRUE(desktop.SaveImageToGallery(picture, "DCIM/Pictures", "Picture_x", [&](bool, const std::string& p) { where = p; }));
    // The name is passed without an extension; the gallery adds .png and creates the album below
    // its root. The callback must report this same path.
    const auto path = engine.persistentDataPath() / "gallery" / "DCIM" / "Pictures" / "Picture_x.png";
    EXPECT_EQ(where, path.string());
    engine::PixelBuffer decoded;
    ASSERT_TRUE(engine::DecodeImage(engine::File::ReadAllBytes(path), decoded));
    EXPECT_EQ(decoded.width, 1024);
    EXPECT_EQ(decoded.height, 768);
    // Parent steps are refused in the album as well as in the file name, so neither can lead out
    // of the gallery folder.
    EXPECT_FALSE(desktop.SaveImageToGallery(picture, "DCIM/../..", "x"));
    EXPECT_FALSE(desktop.SaveImageToGallery(picture, "DCIM", "../x"));
}

// ---- Sounds -----------------------------------------------------------------------------------------

class Sounds : public Book {
protected:
    Sounds() {
        GameObject* go = GameObject::Create("Drawing");
        source = go->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        drawing = go->AddComponent<PaintingSoundOfDrag>();
        drawing->soundOfPaint = source;
        // 44100 samples make a clip of exactly one second, which the timings of the tests below
        // rely on.
        clip = engine::AudioClip::Create("scribble", 1, 44100, std::vector<float>(44100, 0.1f));
        drawing->SetAudio(clip);
        drawing->volume = 0.8f;
    }
    engine::AudioSource* source = nullptr;
    PaintingSoundOfDrag* drawing = nullptr;
    engine::AudioClip* clip = nullptr;
};

TEST_F(Sounds, LoopFadesInForAStrokeAndOutAfterIt) {
    drawing->SoundPlay();
    // The volume is 0.8 after the fade, so a second start that began another fade or restarted the
    // loop must not disturb it.
    drawing->SoundPlay();  // a second start changes nothing
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    drawing->EndSoundOnDrag();
    StepSeconds(0.1f);
    // Starting again must also cancel the stop that waits at the end of the fade-out; otherwise
    // the loop would fall silent during the new stroke.
    drawing->SoundPlay();  // within the fade-out: not stopped, fades in again from 0
    StepFrame();
    EXPECT_TRUE(source->isPlaying());
    // A volume below 0.3 one frame later shows that the fade began again from the bottom and did
    // not jump back to 0.8.
    EXPECT_LT(source->volume(), 0.3f);
    StepSeconds(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    drawing->EndSoundOnDrag();
    StepSeconds(0.5f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sounds, TapModePlaysOncePerTapAndNothingForStrokes) {
    Sounding tool;
    tool.paintingSoundOfDrag = drawing;
    tool.sound = clip;
    tool.isPlayOnTap = true;
    tool.volume = 0.5f;
    // Hands the tool's clip, volume and tap mode to the shared player, which keeps them until
    // another tool does the same.
    tool.ChangeToMySound();
    // In tap mode the start of a stroke must stay silent; only OnClick plays.
    drawing->SoundPlay();
    EXPECT_FALSE(source->isPlaying());
    drawing->OnClick();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    StepSeconds(0.5f);
    drawing->EndSoundOnDrag();
    // Together with the 0.5 s before, 0.9 s have passed, which is still inside the one-second
    // clip, so silence here could only come from the stroke's end.
    StepSeconds(0.4f);
    EXPECT_TRUE(source->isPlaying());  // a stroke end does not stop a tap sound
    drawing->OnClick();
    EXPECT_LT(source->time(), 0.05f);  // replayed from the beginning
}

TEST_F(Sounds, MusicPlaysTracksInTurnFromARandomOne) {
    GameObject* go = GameObject::Create("Music");
    go->SetActive(false);
    auto* music = go->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    auto* player = go->AddComponent<RandomPlayingMusic>();
    player->music = music;
    // Each track lasts one second, so every step of 1 s in the loop below moves the player on by
    // one track.
    for (int i = 0; i < 3; ++i) player->audioClips.emplace_back(engine::AudioClip::Create("t" + std::to_string(i), 1, 44100, std::vector<float>(44100, 0.1f)));
    go->SetActive(true);
    StepFrame();
    // The starting number is random, so the order is checked relative to it. It is taken modulo 3
    // because it need not lie within the number of tracks.
    const int first = player->_random;
    std::vector<int> order{first % 3};
    for (int i = 0; i < 3; ++i) {
        StepSeconds(1.0f);
        order.push_back(player->_random % 3);
    }
    // Starting from 2, for example, the order is 2, 0, 1, 2: the list wraps and returns to its
    // first track after three.
    EXPECT_EQ(order, (std::vector<int>{first % 3, (first + 1) % 3, (first + 2) % 3, first % 3}));
    EXPECT_EQ(music->clip.get(), player->audioClips[static_cast<size_t>(first % 3)].get());
    GameObject::Destroy(go);  // the chain ends with its object
    // Longer than one track, so a track change still waiting after the object was destroyed would
    // come due here.
    StepSeconds(1.5f);
}

} // namespace

/*
 * Checks how pointer input becomes events: which object is hit, which handler receives each event,
 * and in what order down, up, click, drag, enter and exit arrive. Hits come from canvas graphics
 * and from a stub raycaster that stands for world objects. Recorder components write to one shared
 * log, which the fixture clears at the start and tests clear again between gestures, since the
 * checks compare the whole log. Several tests change the scene or switch the system off in the
 * middle of a gesture, because handlers may do the same.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/ui/UiTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// World hits from screen rectangles, as 2D colliders would give them.
class StubRaycaster : public PointerRaycaster {
public:
    // One pretend collider: a screen rectangle with the distance and sorting order its hit
    // reports.
    struct Target {
        Ref<GameObject> object;
        Rect screen;
        float distance = 10;
        int sortingOrder = 0;
    };
    std::vector<Target> targets;

    // Reports the targets under the pointer in list order without sorting, so ranking the hits is
    // left to the event system. A target whose object is gone is skipped.
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override {
        for (const Target& t : targets) {
            if (!t.object || !t.screen.Contains(data.position)) continue;
            RaycastResult r;
            r.gameObject = t.object;
            r.module = this;
            r.source = RaycastResult::Source::World2D;
            r.distance = t.distance;
            r.sortingOrder = t.sortingOrder;
            results.push_back(r);
        }
    }
};

class EventSystemTest : public UiTest {
protected:
    EventSystemTest() {
        EventLog().clear();
        EventSystem::RegisterRaycaster(&stub);
        system = MakeEventSystem();
        canvas = MakeCanvas();
    }
    // The event system was given the address of stub, which is destroyed after this body runs;
    // unregistering here keeps a dangling pointer from staying behind for the next test.
    ~EventSystemTest() override { EventSystem::UnregisterRaycaster(&stub); }

    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }

    StubRaycaster stub;
    EventSystem* system = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, EventsBubbleToTheNearestEnabledHandler) {
    Image* panel = MakeImage("Panel", canvas->transform(), {200, 200}, {200, 200});
    // A child's centre counts from its parent's bottom left corner, so (100, 100) in the 200 wide
    // panel and (25, 25) in the 50 wide icon both fall on screen point (200, 200).
    Image* icon = MakeImage("Icon", panel->transform(), {100, 100}, {50, 50});
    MakeImage("Label", icon->transform(), {25, 25}, {20, 20});
    auto* panelHandler = panel->gameObject()->AddComponent<ClickRecorder>();
    canvas->gameObject()->AddComponent<ClickRecorder>();

    Tap({200, 200}); // on the label, which has no handler, nor has the icon
    EXPECT_THAT(EventLog(), ElementsAre("Panel:down", "Panel:up", "Panel:click"));

    EventLog().clear();
    panelHandler->SetEnabled(false); // disabled components get nothing
    Tap({200, 200});
    EXPECT_THAT(EventLog(), ElementsAre("Canvas:down", "Canvas:up", "Canvas:click"));
}

TEST_F(EventSystemTest, TopmostGraphicTakesThePointer) {
    Canvas* front = MakeCanvas(5, "Front");
    Image* a = MakeImage("A", canvas->transform(), {100, 100}, {100, 100});
    Image* b = MakeImage("B", canvas->transform(), {120, 100}, {100, 100}); // drawn after A
    Image* c = MakeImage("C", front->transform(), {300, 100}, {100, 100});
    for (Image* i : {a, b, c}) i->gameObject()->AddComponent<ClickRecorder>();
    MakeImage("Low", canvas->transform(), {300, 100}, {100, 100})->gameObject()->AddComponent<ClickRecorder>();

    // A spans x 50 to 150 and B 70 to 170, so 110 lies on both and B wins until it stops being a
    // raycast target.
    Tap({110, 100});
    Tap({300, 100}); // the higher sorting order wins over the later-drawn image
    b->raycastTarget = false;
    Tap({110, 100});
    EXPECT_THAT(EventLog(), ElementsAre("B:down", "B:up", "B:click", "C:down", "C:up", "C:click", "A:down", "A:up",
                                        "A:click"));
}

TEST_F(EventSystemTest, UiHitsComeBeforeWorldHitsAndNearerWorldHitsFirst) {
    GameObject* far = GameObject::Create("Far");
    GameObject* near = GameObject::Create("Near");
    far->AddComponent<ClickRecorder>();
    near->AddComponent<ClickRecorder>();
    // Far has the higher sorting order, 9 against 0, but lies at distance 20 against 5, so
    // distance has to decide. Both cover the whole screen, so the button must beat them as well.
    stub.targets.push_back({far, {0, 0, 800, 600}, 20, 9});
    stub.targets.push_back({near, {0, 0, 800, 600}, 5, 0});
    MakeImage("Button", canvas->transform(), {100, 100}, {50, 50})->gameObject()->AddComponent<ClickRecorder>();

    Tap({100, 100});
    Tap({500, 500});
    EXPECT_THAT(EventLog(), ElementsAre("Button:down", "Button:up", "Button:click", "Near:down", "Near:up", "Near:click"));
}

TEST_F(EventSystemTest, DisabledEventSystemSendsNothing) {
    Image* target = MakeImage("Target", canvas->transform(), {100, 100}, {50, 50});
    target->gameObject()->AddComponent<ClickRecorder>();
    system->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr) << "only an enabled event system is current";
    Tap({100, 100});
    EXPECT_THAT(EventLog(), IsEmpty());

    system->SetEnabled(true);
    Tap({100, 100});
    EXPECT_THAT(EventLog(), ElementsAre("Target:down", "Target:up", "Target:click"));
}

TEST_F(EventSystemTest, DragBeginsOnlyBeyondTheThresholdAndThenGivesNoClick) {
    Image* item = MakeImage("Item", canvas->transform(), {200, 200}, {200, 200});
    item->gameObject()->AddComponent<ClickRecorder>();
    item->gameObject()->AddComponent<DragRecorder>();

    Press({200, 200});
    Move({210, 200}); // exactly the threshold: not beyond it
    Release({210, 200});
    EXPECT_THAT(EventLog(), ElementsAre("Item:down", "Item:potential", "Item:up", "Item:click"));

    EventLog().clear();
    Press({200, 200});
    // 11 pixels is past the threshold of 10, so this one move sends both begin and the first drag.
    // On release the item gets up before end.
    Move({211, 200});
    Move({215, 200});
    Release({215, 200});
    EXPECT_THAT(EventLog(), ElementsAre("Item:down", "Item:potential", "Item:begin", "Item:drag", "Item:drag",
                                        "Item:up", "Item:end"));

    EventLog().clear();
    system->pixelDragThreshold = 50;
    Press({200, 200});
    Move({240, 200});
    Release({240, 200});
    EXPECT_THAT(EventLog(), ElementsAre("Item:down", "Item:potential", "Item:up", "Item:click"));
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressTargetGivesUpButNoClick) {
    Image* a = MakeImage("A", canvas->transform(), {100, 100}, {50, 50});
    Image* b = MakeImage("B", canvas->transform(), {300, 100}, {50, 50});
    a->gameObject()->AddComponent<ClickRecorder>();
    b->gameObject()->AddComponent<ClickRecorder>();
    Press({100, 100});
    // B gets no event at all: the press belongs to A, and a click needs the release to be over A
    // too.
    Move({300, 100});
    Release({300, 100});
    EXPECT_THAT(EventLog(), ElementsAre("A:down", "A:up"));
}

TEST_F(EventSystemTest, DragOnAButtonIsHandedToTheEnclosingScrollView) {
    Image* view = MakeImage("View", canvas->transform(), {400, 300}, {200, 200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // The content hangs from the view's top edge at y 400 and reaches 600 down to -200, which puts
    // a height of 550 inside it at screen y 350.
    RectTransform* content = MakeRect("Content", view->transform(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 600}, {0.5f, 1});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    Image* buttonImage = MakeImage("Button", content, {100, 550}, {100, 40}); // at screen (400, 350)
    auto* button = buttonImage->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    buttonImage->gameObject()->AddComponent<ClickRecorder>();

    // The first move of 15 passes the threshold and starts the drag; the content follows only the
    // second 15. Press and drag belong to different objects here, so the button gets its up when
    // the drag starts, unlike an item that handles both and gets it at the release.
    Press({400, 350});
    Move({400, 365});
    Move({400, 380});
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_NEAR(content->anchoredPosition().y, 15, 0.01f) << "the content follows the finger from where the drag began";
    Release({400, 380});
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(EventLog(), ElementsAre("Button:down", "Button:up")) << "released when the drag began, no click";
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_GT(scroll->velocity().y, 0) << "released with inertia";

    // A tap still clicks.
    Tap({400, 380});
    // The drag has moved the button from y 330..370 to about 345..385, so a tap at 380 now hits
    // it.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragTargetKeepsTheDragWhenItsColliderGoesAway) {
    GameObject* piece = GameObject::Create("Piece");
    piece->AddComponent<DragRecorder>();
    stub.targets.push_back({piece, {0, 0, 100, 100}});
    Press({50, 50});
    Move({80, 50});
    stub.targets.clear(); // e.g. the piece switched its collider off
    Move({200, 50});
    // The release is at a new position, so it sends one more drag before the end: three in all, at
    // 80, 200 and 300. They stay with Piece although the raycaster no longer reports it.
    Release({300, 50});
    EXPECT_THAT(EventLog(), ElementsAre("Piece:potential", "Piece:begin", "Piece:drag", "Piece:drag", "Piece:drag",
                                        "Piece:end"));
}

TEST_F(EventSystemTest, SwitchingOffMidDragEndsTheDragAndIgnoresTheHeldFinger) {
    Image* item = MakeImage("Item", canvas->transform(), {200, 200}, {200, 200});
    item->gameObject()->AddComponent<ClickRecorder>();
    item->gameObject()->AddComponent<DragRecorder>();
    Press({200, 200});
    Move({250, 200});
    EventLog().clear();

    system->SetEnabled(false);
    // No frame is stepped in between: SetEnabled itself sends up and end, so a handler isn't left
    // in the middle of a drag.
    EXPECT_THAT(EventLog(), ElementsAre("Item:up", "Item:end"));
    EventLog().clear();
    Move({260, 200});
    system->SetEnabled(true);
    Move({270, 200});
    Release({270, 200});
    EXPECT_THAT(EventLog(), IsEmpty()) << "a finger held across the switch is ignored until released";
    Tap({200, 200});
    EXPECT_THAT(EventLog(), ElementsAre("Item:down", "Item:potential", "Item:up", "Item:click"));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheFingerThroughTheHierarchy) {
    Image* parent = MakeImage("Parent", canvas->transform(), {200, 200}, {200, 200});
    Image* child = MakeImage("Child", parent->transform(), {50, 50}, {60, 60}); // screen (150, 150)
    parent->gameObject()->AddComponent<HoverRecorder>();
    child->gameObject()->AddComponent<HoverRecorder>();
    Press({150, 150});
    // (250, 250) is off the child but still on the parent, so only the child gets its exit here.
    // Parent isn't entered again and gets its exit when the finger lifts.
    Move({250, 250});
    Release({250, 250});
    EXPECT_THAT(EventLog(), ElementsAre("Child:enter", "Parent:enter", "Child:exit", "Parent:exit"));
}

TEST_F(EventSystemTest, EnterHandlerDestroyingItsParentIsSafe) {
    // Destroys its own object along with the parent, so the log entry has to be written first.
    struct Demolisher : public Behaviour {
        void OnPointerEnter(PointerEventData&) override {
            LogEvent(this, "enter");
            DestroyImmediate(transform()->parent()->gameObject());
        }
    };
    Image* parent = MakeImage("Parent", canvas->transform(), {200, 200}, {200, 200});
    parent->gameObject()->AddComponent<HoverRecorder>();
    Image* child = MakeImage("Child", parent->transform(), {100, 100}, {60, 60});
    child->gameObject()->AddComponent<Demolisher>();
    // Parent would be next to get enter, but it no longer exists by then. The move and release
    // follow with their target gone and must log nothing.
    Press({200, 200});
    Move({210, 200});
    Release({210, 200});
    EXPECT_THAT(EventLog(), ElementsAre("Child:enter"));
}

TEST_F(EventSystemTest, PressSelectsTheButtonAndPressingElsewhereDeselects) {
    Image* image = MakeImage("Button", canvas->transform(), {100, 100}, {50, 50});
    image->gameObject()->AddComponent<Button>();
    MakeImage("Background", canvas->transform(), {500, 300}, {100, 100});
    Tap({100, 100});
    EXPECT_EQ(system->currentSelectedGameObject(), image->gameObject());
    Tap({500, 300});
    EXPECT_EQ(system->currentSelectedGameObject(), nullptr);

    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    system->SetSelectedGameObject(hidden);
    EXPECT_EQ(system->currentSelectedGameObject(), nullptr) << "only objects active in the hierarchy";
}

TEST_F(EventSystemTest, EventDataCarriesPointerAndPressDetails) {
    // Keeps a copy of the data from the up event, so it can be checked after the gesture has
    // ended.
    struct Probe : public Behaviour {
        PointerEventData last;
        void OnPointerUp(PointerEventData& d) override { last = d; }
        void OnPointerDown(PointerEventData&) override {}
    };
    Image* image = MakeImage("Target", canvas->transform(), {100, 100}, {50, 50});
    auto* probe = image->gameObject()->AddComponent<Probe>();
    // Id 3 shows that the pointer's own id is carried through. The press position stays at (100,
    // 100) while position follows to the release point (112, 106), still inside the image.
    Press({100, 100}, 3);
    Move({110, 105}, 3);
    Release({112, 106}, 3);
    EXPECT_EQ(probe->last.pointerId, 3);
    EXPECT_EQ(probe->last.pressPosition, Vector2(100, 100));
    EXPECT_EQ(probe->last.position, Vector2(112, 106));
    EXPECT_EQ(probe->last.button, PointerEventData::InputButton::Left);
    EXPECT_EQ(probe->last.currentObject(), image->gameObject());
    EXPECT_EQ(probe->last.pressEventCamera(), nullptr) << "overlay canvas";
}

TEST_F(EventSystemTest, HandlersMaySwitchTheSystemOffOrDestroyTheTargetMidEvent) {
    // Switches the system off from inside its own down event; the click of the same tap must then
    // not arrive.
    struct Locker : public Behaviour {
        void OnPointerDown(PointerEventData&) override {
            LogEvent(this, "down");
            EventSystem::current()->SetEnabled(false);
        }
        void OnPointerClick(PointerEventData&) override { LogEvent(this, "click"); }
    };
    // Destroys its own object while its handler is still running, so no member may be touched
    // after DestroyImmediate, and the up of the same tap finds no receiver.
    struct SelfDestroyer : public Behaviour {
        void OnPointerDown(PointerEventData&) override {
            LogEvent(this, "down");
            DestroyImmediate(gameObject());
        }
        void OnPointerUp(PointerEventData&) override { LogEvent(this, "up"); }
    };
    MakeImage("Locker", canvas->transform(), {100, 100}, {50, 50})->gameObject()->AddComponent<Locker>();
    MakeImage("Gone", canvas->transform(), {300, 100}, {50, 50})->gameObject()->AddComponent<SelfDestroyer>();

    Tap({100, 100});
    EXPECT_THAT(EventLog(), ElementsAre("Locker:down")) << "nothing after the switch-off";
    system->SetEnabled(true);
    EventLog().clear();
    Tap({300, 100});
    EXPECT_THAT(EventLog(), ElementsAre("Gone:down"));
    // The log isn't cleared, so the unchanged single entry shows that this tap found no target.
    Tap({300, 100});
    EXPECT_THAT(EventLog(), ElementsAre("Gone:down"));
}

// The order of two hits: UI before world; among UI hits the overlay, then the higher canvas
// order, then the later drawn; among world hits the nearer, then the higher sorting order.
TEST(RaycastOrder, HitsCompareByTheirSourceAndThenTheirOwnKeys) {
    using Source = RaycastResult::Source;
    struct Hit {
        Source source;
        int renderPriority, sortingOrder, depth;
        float distance;
    };
    // aFirst and bFirst are the expected answers for (a, b) and (b, a); both false means the hits
    // tie.
    struct Case {
        const char* what;
        Hit a, b;
        bool aFirst, bFirst;
    };
    // Several rows set a lower-ranking key against the one under test: render priority 1 wins over
    // order 5 and depth 9, and world distance 1 wins over 2 despite order 0 against 7. The tie
    // rows differ only in keys that their source ignores.
    const Case cases[] = {
        {"UI before world, however near", {Source::Ui, 0, 0, 0, 100}, {Source::World2D, 0, 9, 0, 0}, true, false},
        {"overlay before camera canvas", {Source::Ui, 1, 0, 0, 0}, {Source::Ui, 0, 5, 9, 0}, true, false},
        {"higher canvas order", {Source::Ui, 0, 2, 0, 0}, {Source::Ui, 0, 1, 9, 0}, true, false},
        {"drawn later", {Source::Ui, 0, 1, 4, 0}, {Source::Ui, 0, 1, 3, 0}, true, false},
        {"UI ignores distance", {Source::Ui, 0, 1, 3, 9}, {Source::Ui, 0, 1, 3, 1}, false, false},
        {"nearer world hit", {Source::World2D, 0, 0, 0, 1}, {Source::World2D, 0, 7, 0, 2}, true, false},
        {"same distance: higher sorting order", {Source::World2D, 0, 3, 0, 1}, {Source::World2D, 0, 2, 0, 1}, true, false},
        {"world ignores depth and priority", {Source::World2D, 1, 3, 9, 1}, {Source::World2D, 0, 3, 0, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto make = [](const Hit& h) {
            RaycastResult r;
            r.source = h.source;
            r.renderPriority = h.renderPriority;
            r.sortingOrder = h.sortingOrder;
            r.depth = h.depth;
            r.distance = h.distance;
            return r;
        };
        const RaycastResult a = make(c.a), b = make(c.b);
        // Asking both ways round catches a comparison that puts each hit before the other. That
        // and the check of a against itself are what a sort needs from its ordering.
        EXPECT_EQ(EventSystem::RaycastComesFirst(a, b), c.aFirst);
        EXPECT_EQ(EventSystem::RaycastComesFirst(b, a), c.bFirst);
        EXPECT_FALSE(EventSystem::RaycastComesFirst(a, a)) << "a hit never comes before itself";
    }
}

TEST_F(EventSystemTest, PointerDataLivesWhileThePointerIsDownAndOver) {
    Image* image = MakeImage("Pad", canvas->transform(), {100, 100}, {80, 80});
    EXPECT_EQ(system->GetPointerEventData(0), nullptr);
    // State is kept per pointer id: with pointer 3 down on the pad, pointer 0 still counts as over
    // nothing.
    Press({100, 100}, 3);
    PointerEventData* data = system->GetPointerEventData(3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->pointerEnter.get(), image->gameObject());
    EXPECT_TRUE(system->IsPointerOverGameObject(3));
    EXPECT_FALSE(system->IsPointerOverGameObject(0));
    Move({400, 300}, 3);
    EXPECT_FALSE(system->IsPointerOverGameObject(3)) << "moved off the pad";
    Release({400, 300}, 3);
    EXPECT_FALSE(system->IsPointerOverGameObject(3));
}

} // namespace
} // namespace engine::test

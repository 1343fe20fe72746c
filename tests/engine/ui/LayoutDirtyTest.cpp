// Layouts run again only after something they read changed; scrolling reads nothing. A frame
// drawn after each kind of change is the frame a full layout of every canvas gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/TextCache.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutElementInterfaces.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// Counts the layout passes that reach its object.
class PassCounter : public Behaviour, public ILayoutController {
public:
    // Raised by the horizontal call alone, so a pass that makes both calls counts once.
    int passes = 0;
    void SetLayoutHorizontal() override { ++passes; }
    void SetLayoutVertical() override {}
};

// Text that measures to no width is taken to mean there is no default font, and the cases that
// need one are skipped.
bool HasFont() {
    TextStyle style;
    return TextCache::Shared().Layout("Hello", style).width > 0;
}

// A masked scroll view, 300×200 in the middle of the screen, over a column of 30 coloured rows
// laid out by a vertical group whose fitter sizes the content; one row's height is its text's.
class LayoutDirtyTest : public UiTest {
public: // the table of changes below reaches in
    using UiTest::StepFrame;

    LayoutDirtyTest() {
        MakeEventSystem();
        canvas = MakeCanvas();
        view = MakeRect("View", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
        view->gameObject()->AddComponent<RectMask2D>();
        view->gameObject()->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 1});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        // Stretched across the view and hung from its top edge with the pivot at the top, so the
        // fitter grows the content downwards and a larger y scrolls towards later rows.
        content = MakeRect("Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
        group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->SetSpacing(4);
        // Rows keep their preferred heights, so down to row 12 row i starts i × 34 below the
        // content's top (30 high, 4 apart); row 9 starts at 306.
        group->SetChildForceExpandHeight(false);
        content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        counter = content->gameObject()->AddComponent<PassCounter>();
        scroll->SetContent(content);
        for (int i = 0; i < 30; ++i) rows.push_back(Row(i));
        // Row 12 takes its height from its text (when there is a font to measure it with).
        RectTransform* labelled = rows[12];
        // The destroy is deferred: the element goes by the end of the StepFrame below, not at this
        // call.
        Object::Destroy(labelled->gameObject()->GetComponent<LayoutElement>());
        label = MakeRect("Label", labelled, {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject()->AddComponent<Text>();
        label->SetText("one line");
        label->SetFontSize(20);
        // The inner group passes the text's preferred height up to the outer one, so a text change
        // has to travel through two groups.
        labelled->gameObject()->AddComponent<VerticalLayoutGroup>();
        // Laid out before scrolling, so the content has its full height by the time its position
        // is set.
        StepFrame();
        content->SetAnchoredPosition({0, 300}); // scrolled: rows 8 to 13 show
        StepFrame();
    }

    // Appends to the content without recording the row in rows, so the extra row in the change
    // table leaves the indices alone. The colours repeat after 15 rows, so neighbours differ and a
    // shift shows in the pixels.
    RectTransform* Row(int i) {
        RectTransform* row = MakeRect(("Row" + std::to_string(i)).c_str(), content, {0, 0}, {0, 0}, {0, 0}, {10, 10});
        row->gameObject()->AddComponent<Image>()->SetColor({float(i % 5) / 4, float(i % 3) / 2, 1, 1});
        row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(30);
        return row;
    }

    // Draws the state as it stands, without stepping a frame, over opaque black.
    static PixelBuffer Frame() {
        DrawList list;
        UiRenderer::DrawCanvases(list, 800, 600);
        PixelBuffer pixels(800, 600, {0, 0, 0, 255});
        SoftwareRasterizer::DrawSerial(list, pixels);
        return pixels;
    }
    // Both buffers must have the same size, since the index runs over a's pixels.
    static std::size_t DifferingPixels(const PixelBuffer& a, const PixelBuffer& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) n += !(a.pixels[i] == b.pixels[i]);
        return n;
    }

    Canvas* canvas = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    VerticalLayoutGroup* group = nullptr;
    PassCounter* counter = nullptr;
    Text* label = nullptr;
    std::vector<RectTransform*> rows;
};

TEST_F(LayoutDirtyTest, DraggingTheListLaysNothingOut) {
    // Taken after the constructor's frames, whose own layout passes must not count.
    const int passes = counter->passes;
    const Vector2 start = content->anchoredPosition();
    Press({400, 300});
    // Fourteen moves from y 303 to 394. Screen y grows upwards, so the drag pulls the content up
    // towards later rows.
    for (float y = 303; y < 400; y += 7) Move({400, y});
    Release({400, 400});
    StepFrames(10); // inertia carries it on
    // The pointer travels 100; half of that is enough to prove a real scroll, without which the
    // unchanged pass count would mean nothing.
    EXPECT_GT(content->anchoredPosition().y, start.y + 50) << "the drag scrolled the list";
    EXPECT_EQ(counter->passes, passes);
}

struct Change {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and reach the fixture through t.
    void (*apply)(LayoutDirtyTest& t);
    bool needsFont = false;
};

class LayoutChangeTest : public LayoutDirtyTest, public ::testing::WithParamInterface<Change> {};

// Three frames are compared: before the change, after it, and after a forced update of every
// canvas. The first pair proves the change is visible, the second that no part of the layout was
// left stale.
TEST_P(LayoutChangeTest, TheChangeIsLaidOutAndDrawsAsAFullLayoutDoes) {
    if (GetParam().needsFont && !HasFont()) GTEST_SKIP() << "no default font";
    const PixelBuffer before = Frame();
    const int passes = counter->passes;
    GetParam().apply(*this);
    StepFrames(2); // a destroy lands at the end of the frame; the next one lays out
    // More passes, not exactly one more, since two frames were stepped.
    EXPECT_GT(counter->passes, passes) << "laid out again";
    const PixelBuffer after = Frame();
    EXPECT_GT(DifferingPixels(before, after), 0u) << "the change shows";
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(DifferingPixels(after, Frame()), 0u) << "as a full layout draws it";
}

// Each change must alter the rows in view. Rows above it serve too: destroying row 3 pulls
// everything below up by 34.
const Change kChanges[] = {
    {"RowTaller",
     [](LayoutDirtyTest& t) { t.rows[9]->gameObject()->GetComponent<LayoutElement>()->SetPreferredHeight(55); }},
    {"RowAddedAtTheTop", [](LayoutDirtyTest& t) { t.Row(99)->SetAsFirstSibling(); }},
    {"RowSwitchedOff", [](LayoutDirtyTest& t) { t.rows[10]->gameObject()->SetActive(false); }},
    {"RowDestroyed", [](LayoutDirtyTest& t) { Object::Destroy(t.rows[3]->gameObject()); }},
    {"RowMovedUp", [](LayoutDirtyTest& t) { t.rows[11]->SetSiblingIndex(2); }},
    {"RowIgnoredByTheGroup",
     [](LayoutDirtyTest& t) { t.rows[9]->gameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true); }},
    {"RowElementSwitchedOff",
     [](LayoutDirtyTest& t) { t.rows[9]->gameObject()->GetComponent<LayoutElement>()->SetEnabled(false); }},
    {"GroupSpacing", [](LayoutDirtyTest& t) { t.group->SetSpacing(12); }},
    {"GroupPadding",
     [](LayoutDirtyTest& t) {
         // The order is left, right, top, bottom, so the rows lose 20 on the left and 10 on the
         // right.
         t.group->SetPadding({20, 10, 0, 0});
     }},
    {"ViewNarrower",
     [](LayoutDirtyTest& t) {
         // The content's anchors stretch with the view, so its width drops from 300 to 200 without
         // being set itself.
         t.view->SetSizeDelta({200, 200});
     }},
    {"ChangedWhileTheCanvasWasOff",
     [](LayoutDirtyTest& t) {
         // A whole frame passes between the change and the canvas coming back, so the need for
         // layout has to outlast the time it was off.
         t.canvas->SetEnabled(false);
         t.rows[9]->gameObject()->GetComponent<LayoutElement>()->SetPreferredHeight(55);
         t.StepFrame();
         t.canvas->SetEnabled(true);
     }},
    {"TextLonger", [](LayoutDirtyTest& t) { t.label->SetText("one\ntwo\nthree"); }, true},
    {"TextBigger", [](LayoutDirtyTest& t) { t.label->SetFontSize(40); }, true},
};

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Changes, LayoutChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& param) { return std::string(param.param.name); });

TEST_F(LayoutDirtyTest, GraphicsAddedOrRemovedAfterAFrameAreDrawnOrLeftOut) {
    // Covers 40..80 both ways, clear of the scroll view, and has no graphic yet.
    RectTransform* plain = MakeRect("Plain", canvas->transform(), {0, 0}, {0, 0}, {60, 60}, {40, 40});
    StepFrame();
    const PixelBuffer without = Frame();
    Image* image = plain->gameObject()->AddComponent<Image>();
    image->SetColor({1, 0, 0, 1});
    // No frame is stepped after adding the image, so drawing has to notice it by itself.
    const PixelBuffer with = Frame();
    EXPECT_EQ(DifferingPixels(without, with), 40u * 40u);
    Object::Destroy(image);
    // The destroy takes effect at the end of this frame, so the image is gone for the next
    // drawing.
    StepFrame();
    EXPECT_EQ(DifferingPixels(without, Frame()), 0u);
}

TEST_F(LayoutDirtyTest, ACollapsedRectangleCatchesNoPointsAwayFromIt) {
    RectTransform* button = MakeRect("Button", canvas->transform(), {0, 0}, {0, 0}, {400, 100}, {100, 100});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button, {420, 120}, nullptr));
    // A zero scale has no inverse, so a screen point cannot be mapped back into the rectangle.
    // Both a point it used to cover and a distant one must miss.
    button->SetLocalScale({0, 0, 0}); // popping in from nothing
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button, {420, 120}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button, {50, 500}, nullptr));
}

} // namespace
} // namespace engine::test

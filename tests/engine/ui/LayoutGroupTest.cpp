/*
 * Checks how layout groups, the size fitter and the size queries turn settings into rectangles and
 * numbers. Tests build a small tree under the fixture's canvas, set it up, step a frame so that
 * layout runs, and compare what comes out. Child rectangles are read back through their world
 * corners into the parent's space, so with a centred panel the expected values are distances from
 * its middle, with y upwards. Settings changed after a frame need another step or a forced rebuild
 * before they show. The size queries are called with no frame in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TextCache.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "tests/support/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// Left, bottom, right and top of a child in its parent's space.
Rect InParent(const RectTransform* child) {
    // Corners 0 and 2 are used as the lower left and upper right, which describes the whole
    // rectangle as long as the child is not turned against its parent.
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    const Transform* parent = child->parent();
    Vector3 a = parent->InverseTransformPoint(corners[0]);
    Vector3 b = parent->InverseTransformPoint(corners[2]);
    return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
}

// The tolerance absorbs the rounding of the trip through world space, and the object's name tells
// which child failed.
void ExpectRect(const RectTransform* child, Rect expected) {
    Rect r = InParent(child);
    EXPECT_NEAR(r.x, expected.x, 1e-2f) << child->gameObject()->name;
    EXPECT_NEAR(r.y, expected.y, 1e-2f) << child->gameObject()->name;
    EXPECT_NEAR(r.width, expected.width, 1e-2f) << child->gameObject()->name;
    EXPECT_NEAR(r.height, expected.height, 1e-2f) << child->gameObject()->name;
}

class LayoutGroupTest : public UiTest {
protected:
    LayoutGroupTest() { canvas = MakeCanvas(); }
    // A 200×300 panel centred in the canvas: its local space runs −100..100 by −150..150.
    RectTransform* Panel(Vector2 size = {200, 300}) {
        return MakeRect("Panel", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    }
    Canvas* canvas = nullptr;
};

TEST_F(LayoutGroupTest, VerticalGroupStacksActiveChildrenWithPaddingAndSpacing) {
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom.
    group->SetPadding({10, 0, 20, 5});
    group->SetSpacing(5);
    // With control and forced expansion off on both axes, the group positions the children but
    // leaves their own sizes alone.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    RectTransform* a = MakeRect("A", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 40});
    // Tall enough to be unmistakable: if it counted, the preferred height would be 605 (500 and
    // one more gap) instead of 100.
    RectTransform* hidden = MakeRect("Hidden", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 500});
    hidden->gameObject()->SetActive(false);
    // Sits between A and B in sibling order, so counting it would push B down by 15.
    RectTransform* ignored = MakeRect("Ignored", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {33, 44}, {10, 10});
    ignored->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    RectTransform* b = MakeRect("B", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 30});

    StepFrame();
    // A starts at x −100 + 10 = −90 and at top 150 − 20 = 130, and is 40 high, down to 90. B
    // follows after the gap of 5, from 85 to 55.
    ExpectRect(a, Rect::MinMaxRect(-90, 90, -40, 130));
    ExpectRect(b, Rect::MinMaxRect(-90, 55, -10, 85));
    EXPECT_EQ(ignored->anchoredPosition(), Vector2(33, 44)) << "left where it was";
    EXPECT_FLOAT_EQ(group->preferredHeight(), 20 + 40 + 5 + 30 + 5);

    // Vertically the children take 40 + 5 + 30 = 75 of the 275 inside the padding; half of the 200
    // left over moves both down by 100, so A's top goes from 130 to 30.
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    // Lays the panel out at once, so no frame step is needed before the checks.
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // Centred within the padded area (10 on the left): x from −100 + 10 + (190 − w)/2.
    ExpectRect(a, Rect::MinMaxRect(-20, -10, 30, 30));
    ExpectRect(b, Rect::MinMaxRect(-35, -45, 45, -15));
}

TEST_F(LayoutGroupTest, HorizontalGroupSharesSurplusByFlexibilityAndFillsTheHeight) {
    RectTransform* panel = Panel({300, 100});
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    group->SetPadding({0, 0, 5, 5});
    const float preferred[3] = {50, 50, 100};
    RectTransform* children[3];
    for (int i = 0; i < 3; ++i) {
        // The 1×1 size is a starting value that the group has to replace on both axes.
        children[i] = MakeRect(("C" + std::to_string(i)).c_str(), panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
        children[i]->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(preferred[i]);
    }
    StepFrame();
    // 300 − (200 + 20) = 80 shared equally by the forced flexibility of 1 each.
    float extra = 80.0f / 3;
    // The height is the panel's 100 less 5 of padding at the top and bottom, hence −45..45,
    // although the children set no preferred height.
    ExpectRect(children[0], Rect::MinMaxRect(-150, -45, -150 + 50 + extra, 45));
    ExpectRect(children[1], Rect::MinMaxRect(-150 + 60 + extra, -45, -150 + 110 + 2 * extra, 45));
    // The widths end exactly at the right edge: 200 preferred + 80 surplus + 20 spacing = 300.
    ExpectRect(children[2], Rect::MinMaxRect(-150 + 120 + 2 * extra, -45, 150, 45));

    // Too little room: sizes fall between min (0) and preferred.
    panel->SetSizeDelta({120, 100});
    StepFrame();
    // 120 − 20 spacing = 100 of 200 preferred: each child gets half its preferred width.
    EXPECT_NEAR(children[0]->rect().width, 25, 1e-2f);
    // Child 2 prefers 100: 0 + (100 − 0) × 100/200 = 50. All children shrink by the same share,
    // not by the same amount.
    EXPECT_NEAR(children[2]->rect().width, 50, 1e-2f);
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    // Number of cells to create; at least 5, since child 4 is the one checked.
    int count;
    // Expected column and row of child 4 (0-based, counted from the left and the top).
    int column, row;
};

class GridLayout : public LayoutGroupTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayout, PlacesCellsFromTheStartCorner) {
    const GridCase& c = GetParam();
    // Exactly 3 × 100 + 2 × 10 = 320, so three columns fit with nothing to spare.
    RectTransform* panel = Panel({320, 300}); // 3 columns of 100 + 10 fit
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 10});
    grid->SetStartCorner(c.corner);
    grid->SetStartAxis(c.axis);
    grid->SetConstraint(c.constraint);
    // Set for every case, but the flexible ones must disregard it: they expect the three columns
    // that the width allows, not two.
    grid->SetConstraintCount(2);
    // The cells start at 7×7, so a cell the grid failed to resize would show.
    std::vector<RectTransform*> cells;
    for (int i = 0; i < c.count; ++i)
        cells.push_back(MakeRect(("Cell" + std::to_string(i)).c_str(), panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {7, 7}));
    StepFrame();
    // Steps are cell plus spacing, 110 across and 60 down, from the panel's upper left corner at
    // (−160, 150).
    float left = -160 + c.column * 110.0f, top = 150 - c.row * 60.0f;
    ExpectRect(cells[4], Rect::MinMaxRect(left, top - 50, left + 100, top));
}

using Corner = GridLayoutGroup::Corner;
using GAxis = GridLayoutGroup::Axis;
using Constraint = GridLayoutGroup::Constraint;
// Child 4 with three columns is at column 4 % 3 = 1, row 4 / 3 = 1. Two fixed columns give column
// 0, row 2; two fixed rows filled column by column give column 2, row 0. From the right, the
// second cell of three is the middle column again. From the bottom, six cells make two rows, and
// the second one up is row 0 from the top.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridLayout,
    ::testing::Values(GridCase{"FlexibleRows", Corner::UpperLeft, GAxis::Horizontal, Constraint::Flexible, 5, 1, 1},
                      GridCase{"TwoColumns", Corner::UpperLeft, GAxis::Horizontal, Constraint::FixedColumnCount, 5, 0, 2},
                      GridCase{"ColumnsFirst", Corner::UpperLeft, GAxis::Vertical, Constraint::FixedRowCount, 5, 2, 0},
                      GridCase{"FromUpperRight", Corner::UpperRight, GAxis::Horizontal, Constraint::Flexible, 5, 1, 1},
                      GridCase{"FromLowerLeft", Corner::LowerLeft, GAxis::Horizontal, Constraint::Flexible, 6, 1, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LayoutGroupTest, ContentSizeFitterTakesTheGroupsPreferredSize) {
    // Stretched across the canvas, with a starting height of 10 that the fitter must replace.
    RectTransform* content = MakeRect("Content", canvas->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 10}, {0.5f, 1});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 5, 5});
    group->SetSpacing(10);
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    // The horizontal fit is left unset, so the width stays with the anchors.
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i) {
        RectTransform* item = MakeRect("Item", content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
        item->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(40);
    }
    StepFrame();
    // Padding 5 + 5, four items of 40 and three gaps of 10 make 200.
    EXPECT_FLOAT_EQ(content->rect().height, 5 + 4 * 40 + 3 * 10 + 5);
    EXPECT_FLOAT_EQ(content->rect().width, 800) << "the width still follows the stretched anchors";

    // Added after a finished layout, so the new child itself has to bring about the next one: 200
    // + 40 + one more gap of 10 = 250.
    MakeRect("Late", content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10})
        ->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(40);
    StepFrame();
    EXPECT_FLOAT_EQ(content->rect().height, 250) << "grows with a new child";
}

TEST_F(LayoutGroupTest, DisabledGroupLeavesChildrenAlone) {
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Switched off before the first frame, so it has had no chance to place the child.
    group->SetEnabled(false);
    RectTransform* a = MakeRect("A", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {12, 34}, {50, 40});
    StepFrame();
    EXPECT_EQ(a->anchoredPosition(), Vector2(12, 34));
    // The anchors are checked too, so a group that rewrote them and kept the position would be
    // caught.
    EXPECT_EQ(a->anchorMin(), Vector2(0.5f, 0.5f));
}

TEST_F(LayoutGroupTest, FitterSizesTextToItsPreferredWidth) {
    TextStyle style;
    // Without a font there is nothing to measure, so the test is skipped instead of failing.
    if (TextCache::Shared().Layout("Hello", style).width == 0) GTEST_SKIP() << "no default font";
    // Starts at 5×5, below both limits checked later, so they can be met only by a real fit.
    RectTransform* label = MakeRect("Label", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {5, 5});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetText("Hello");
    text->SetFontSize(20);
    auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    StepFrame();
    float w1 = label->rect().width;
    // Loose lower limits, because the exact size depends on the font.
    EXPECT_GT(w1, 20);
    EXPECT_GT(label->rect().height, 15);
    text->SetText("Hello Hello");
    StepFrame();
    // Two words and a space should come to at least about twice the width; 1.8 leaves room for
    // rounding.
    EXPECT_GT(label->rect().width, 1.8f * w1);
}

// The sizes an object's layout elements give: the highest priority decides, the larger value
// among equals, unset (-1) and disabled elements have no say, and preferred is never below min.
TEST_F(LayoutGroupTest, LayoutUtilityPicksSizesByPriority) {
    // The values for one LayoutElement; −1 marks a size as unset.
    struct Element {
        float min, preferred, flexible;
        int priority;
        bool enabled = true;
    };
    struct Case {
        const char* what;
        std::vector<Element> elements;
        // Expected results for the width; the heights are expected to be twice these.
        float min, preferred, flexible;
    };
    // In the last case each size is decided separately: min and flexible are unset at priority 1,
    // so 15 and 2 come from priority 0, while preferred stays 30. A size that no element sets
    // comes out as 0, as flexible does in the case raised to min.
    const Case cases[] = {
        {"none", {}, 0, 0, 0},
        {"one", {{10, 30, 1, 1}}, 10, 30, 1},
        {"equal priorities: the larger", {{10, 30, 1, 1}, {20, -1, -1, 1}}, 20, 30, 1},
        {"a higher priority wins even when smaller", {{10, 30, 1, 1}, {5, 5, 0, 2}}, 5, 5, 0},
        {"preferred raised to min", {{40, 30, -1, 1}}, 40, 40, 0},
        {"a disabled element has no say", {{10, 30, 1, 1}, {100, 100, 100, 5, false}}, 10, 30, 1},
        {"unset values leave the lower priority its say", {{-1, 30, -1, 1}, {15, -1, 2, 0}}, 15, 30, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rect = MakeRect("Sized", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
        for (const Element& e : c.elements) {
            // One object carries several elements at once, which is what makes them compete.
            auto* element = rect->gameObject()->AddComponent<LayoutElement>();
            element->SetMinWidth(e.min);
            element->SetPreferredWidth(e.preferred);
            element->SetFlexibleWidth(e.flexible);
            // Heights: twice the widths, so that a mixed-up axis shows.
            element->SetMinHeight(e.min < 0 ? -1 : 2 * e.min);
            // Unset has to stay −1 and is not doubled.
            element->SetPreferredHeight(e.preferred < 0 ? -1 : 2 * e.preferred);
            element->SetFlexibleHeight(e.flexible < 0 ? -1 : 2 * e.flexible);
            element->SetLayoutPriority(e.priority);
            element->SetEnabled(e.enabled);
        }
        EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(rect), c.min);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), c.preferred);
        EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(rect), c.flexible);
        EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(rect), 2 * c.min);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(rect), 2 * c.preferred);
        EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleHeight(rect), 2 * c.flexible);
        for (int axis = 0; axis < 2; ++axis) {
            // Starts from a value no expected size has, so an output that GetSizes left unwritten
            // would show.
            float min = -5, preferred = -5, flexible = -5;
            LayoutUtility::GetSizes(rect, axis, min, preferred, flexible);
            EXPECT_FLOAT_EQ(min, LayoutUtility::GetMinSize(rect, axis)) << axis;
            EXPECT_FLOAT_EQ(preferred, LayoutUtility::GetPreferredSize(rect, axis)) << axis;
            EXPECT_FLOAT_EQ(flexible, LayoutUtility::GetFlexibleSize(rect, axis)) << axis;
        }
        // Removed at once, since the loop steps no frame in which a deferred destroy could take
        // effect.
        Object::DestroyImmediate(rect->gameObject());
    }
    // A null rectangle is accepted and gives 0.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(nullptr), 0);
}

} // namespace
} // namespace engine::test

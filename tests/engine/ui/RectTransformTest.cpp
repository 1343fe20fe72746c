/*
 * Checks how rectangles get their place from anchors, pivot, anchored position and size, and how
 * canvases turn screen pixels into their own units. Most layout tests hang a child under a 400×200
 * parent centred on the origin, change one property and compare world corners with values worked
 * out by hand. The canvas tests set a screen size, force a canvas update and then read the root
 * rectangle or the scale factor. Two parameterised suites carry the tables of anchor and scaler
 * cases.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// Compares x and y only, so a z offset goes unnoticed. The tolerance of 0.001 absorbs float
// rounding in the corner arithmetic, and the label tells which corner failed.
void ExpectNear(Vector3 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// One row of layout input with its expected corners. sizeDelta is added to the span between the
// anchors, so it is the full size when the anchors coincide and a negative margin when they
// stretch.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vector2 bottomLeft, topRight; // world corners under a 400×200 parent centred on the origin
};

class RectTransformLayout : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(RectTransformLayout, PlacesCornersFromAnchorsPivotAndSize) {
    const AnchorCase& c = GetParam();
    RectTransform* parent = MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", parent, c.anchorMin, c.anchorMax, c.anchored, c.sizeDelta, c.pivot);
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    // GetWorldCorners fills index 0 with the lower-left and index 2 with the upper-right corner.
    // These two fix the whole rectangle here, since nothing is rotated.
    ExpectNear(corners[0], c.bottomLeft, "bottom left");
    ExpectNear(corners[2], c.topRight, "top right");
    EXPECT_NEAR(child->rect().width, c.topRight.x - c.bottomLeft.x, 1e-3f);
    EXPECT_NEAR(child->rect().height, c.topRight.y - c.bottomLeft.y, 1e-3f);
}

// The parent spans (−200, −100) to (200, 100). Centre: the pivot lands at (10, 20), and half of
// 100×50 to each side gives (−40, −5) to (60, 45). StretchWidthPivotTop: the width is 400 − 40 =
// 360, and the pivot at the top edge puts the whole height of 30 below y = 0. SplitAnchors: with
// no sizeDelta the rectangle is exactly the anchor span, half the parent's width and half its
// height.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectTransformLayout,
    ::testing::Values(
        AnchorCase{"Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-40, -5}, {60, 45}},
        AnchorCase{"StretchBoth", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95}, {190, 95}},
        AnchorCase{"BottomLeft", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 50}, {-195, -95}, {-145, -45}},
        AnchorCase{"TopRight", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {30, 20}, {160, 70}, {190, 90}},
        AnchorCase{"StretchWidthPivotTop", {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 0}, {-40, 30}, {-180, -30}, {180, 0}},
        AnchorCase{"SplitAnchors", {0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {-100, -100}, {100, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiTest, StretchedChildFollowsParentResizeAndKeepsOffsets) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* stretched = MakeRect("Stretched", parent, {0, 0}, {1, 1}, {0, 0}, {-20, -10});
    RectTransform* corner = MakeRect("Corner", parent, {0, 0}, {0, 0}, {5, 5}, {50, 50}, {0, 0});
    // Offsets run from an anchor to the matching corner. A sizeDelta of (−20, −10) around a
    // centred pivot takes 10 and 5 off each side, hence positive at the lower left and negative at
    // the upper right.
    EXPECT_EQ(stretched->offsetMin(), Vector2(10, 5));
    EXPECT_EQ(stretched->offsetMax(), Vector2(-10, -5));

    // Only the parent changes. The stretched child becomes 600 − 20 by 300 − 10, while the corner
    // child moves with the parent's new corner: (−300, −150) + (5, 5) = (−295, −145).
    parent->SetSizeDelta({600, 300});
    EXPECT_FLOAT_EQ(stretched->rect().width, 580);
    EXPECT_FLOAT_EQ(stretched->rect().height, 290);
    Vector3 corners[4];
    corner->GetWorldCorners(corners);
    ExpectNear(corners[0], {-295, -145}, "corner child keeps its inset from the parent's lower-left corner");
    EXPECT_EQ(corner->anchoredPosition(), Vector2(5, 5));
}

TEST_F(UiTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Moving one edge has to change both the size and the anchored position. If only one of them
    // changed, the opposite corner would shift too, which the second check would catch.
    child->SetOffsetMin({20, 10});
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    ExpectNear(corners[0], {-180, -90}, "lower-left moved in");
    ExpectNear(corners[2], {200, 100}, "upper-right stays");
    // The upper-right corner goes to (200 − 30, 100 − 40) = (170, 60), and the lower-left offset
    // set before must survive.
    child->SetOffsetMax({-30, -40});
    child->GetWorldCorners(corners);
    ExpectNear(corners[0], {-180, -90}, "lower-left stays");
    ExpectNear(corners[2], {170, 60}, "upper-right moved in");
}

TEST_F(UiTest, InsetFromParentEdgeAnchorsToThatEdge) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // Each call sets one axis, so the second must leave the first alone. Top: y runs from 100 − 15
    // = 85 down to 85 − 40 = 45. Right: x runs from 200 − 5 = 195 back to 195 − 60 = 135.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 40);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 60);
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    ExpectNear(corners[2], {195, 85}, "top right");
    ExpectNear(corners[0], {135, 45}, "bottom left");
}

TEST_F(UiTest, WritingLocalPositionMovesTheAnchoredPosition) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* child = MakeRect("Child", parent, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    // The local position counts from the parent's pivot, here its centre, and the anchored
    // position from the anchor at (−200, −100). So −150 becomes 50 and −50 becomes 50, while z
    // passes through unchanged.
    child->SetLocalPosition({-150, -50, 3});
    EXPECT_EQ(child->anchoredPosition(), Vector2(50, 50));
    EXPECT_EQ(child->anchoredPosition3D(), Vector3(50, 50, 3));
}

TEST_F(UiTest, ReparentingKeepsWorldPlaceOrAnchoredValues) {
    RectTransform* a = MakeRect("A", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* b = MakeRect("B", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 0}, {100, 100});
    RectTransform* child = MakeRect("Child", a, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    // The child's pivot is at (−200 + 10, −100 + 10) = (−190, −90) in the world.
    Vector3 before = child->position();

    // With true the world place stays and the anchored position is worked out anew. B's lower-left
    // corner is at (950, −50), so the child's anchored x becomes −190 − 950 = −1140.
    child->SetParent(b, true);
    EXPECT_NEAR(child->position().x, before.x, 1e-3f);
    EXPECT_NEAR(child->position().y, before.y, 1e-3f);

    // With false the anchored values stay and the world place moves. The −1140 from B now counts
    // from A's corner, so the check fails if the first reparenting left the old values in place.
    child->SetParent(a, false);
    EXPECT_NEAR(child->anchoredPosition().x, before.x - 1000 + 50, 1e-3f) << "anchored values kept from B";
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    // Anchored to A's lower-left corner (-200, -100) with the anchored position it had under B.
    ExpectNear(corners[0], {-200 + child->anchoredPosition().x - 10, -100 + child->anchoredPosition().y - 10},
               "placed by its anchored values under A");
}

TEST_F(UiTest, InstantiatedTemplateUnderAParentKeepsItsAnchoredLayout) {
    RectTransform* parent = MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject* templ = GameObject::CreateTemplateWith<RectTransform>("Item");
    auto* t = static_cast<RectTransform*>(templ->transform());
    t->SetAnchorMin({0, 0});
    t->SetAnchorMax({0, 0});
    t->SetPivot({0, 0});
    t->SetSizeDelta({30, 30});
    t->SetAnchoredPosition({7, 8});

    // The template was laid out without a parent, so its anchors only gain meaning here. Passing
    // false keeps the anchored (7, 8), which puts the lower-left corner at (−200 + 7, −100 + 8).
    GameObject* copy = Instantiate(templ, parent, false);
    auto* rt = static_cast<RectTransform*>(copy->transform());
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    ExpectNear(corners[0], {-193, -92}, "anchored to the new parent's lower-left corner");
    EXPECT_EQ(rt->anchoredPosition(), Vector2(7, 8));
}

TEST_F(UiTest, OverlayCanvasCoversTheScreenAndMapsScreenPoints) {
    Canvas* canvas = MakeCanvas();
    RectTransform* root = canvas->rectTransform();
    EXPECT_FLOAT_EQ(root->rect().width, 800);
    EXPECT_FLOAT_EQ(root->rect().height, 600);
    // Anchored to the screen's lower-right corner with its pivot at its own lower left, the box
    // covers x 700 to 740 and y 50 to 70. Local points count from that pivot, so (710, 60) maps to
    // (10, 10).
    RectTransform* box = MakeRect("Box", root, {1, 0}, {1, 0}, {-100, 50}, {40, 20}, {0, 0});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {710, 60}, nullptr, local));
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {739, 69}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {741, 60}, nullptr));

    // The wider screen takes effect at the forced update, with no frame stepped. The box then
    // covers x 900 to 940, so a point at 905 hits it.
    Screen::info().width = 1000;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(root->rect().width, 1000);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {905, 55}, nullptr))
        << "the right-anchored box follows the screen's right edge";
}

// One screen and reference size with the scale factor they should give. The match value has no
// influence in the Expand and Shrink rows.
struct ScalerCase {
    const char* name;
    Vector2 screen, reference;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float expected;
};

class CanvasScalerFactor : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerFactor, ScalesWithScreenSize) {
    const ScalerCase& c = GetParam();
    Screen::info().width = static_cast<int>(c.screen.x);
    Screen::info().height = static_cast<int>(c.screen.y);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = c.reference;
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    Rect r = canvas->rectTransform()->rect();
    // The root is measured in canvas units, so it shrinks as the factor grows: a 1600×600 screen
    // at factor 2 gives a root of 800×300.
    EXPECT_NEAR(r.width, c.screen.x / c.expected, 1e-2f);
    EXPECT_NEAR(r.height, c.screen.y / c.expected, 1e-2f);
    // Corners still land on the screen's corners.
    Vector3 corners[4];
    canvas->rectTransform()->GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, c.screen.x, 1e-2f);
    EXPECT_NEAR(corners[2].y, c.screen.y, 1e-2f);
}

using Match = CanvasScaler::ScreenMatchMode;
// At 1600×600 against 800×600 the width ratio is 2 and the height ratio 1. Match 0 takes the
// width, 1 the height, and 0.5 blends their logarithms: 2^0.5 = 1.4142, not the plain mean of 1.5.
// Expand takes the smaller ratio and Shrink the larger. In the last row both ratios are 0.5, so
// the match value cannot matter.
INSTANTIATE_TEST_SUITE_P(
    Modes, CanvasScalerFactor,
    ::testing::Values(ScalerCase{"Width", {1600, 600}, {800, 600}, Match::MatchWidthOrHeight, 0, 2},
                      ScalerCase{"Height", {1600, 600}, {800, 600}, Match::MatchWidthOrHeight, 1, 1},
                      ScalerCase{"HalfIsLogarithmic", {1600, 600}, {800, 600}, Match::MatchWidthOrHeight, 0.5f, 1.4142135f},
                      ScalerCase{"Expand", {1600, 600}, {800, 600}, Match::Expand, 0, 1},
                      ScalerCase{"Shrink", {1600, 600}, {800, 600}, Match::Shrink, 0, 2},
                      ScalerCase{"Smaller", {400, 300}, {800, 600}, Match::MatchWidthOrHeight, 0.3f, 0.5f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiTest, ConstantPixelSizeScalerUsesItsFactorAndDisablingRestoresOne) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    // No scale mode is set, so the scaler works in its default one, where this factor applies
    // directly: 800 pixels / 2 = 400 units.
    scaler->scaleFactor = 2;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->rectTransform()->rect().width, 400);
    // A disabled scaler must not leave its last factor behind on the canvas, or the root would
    // stay at 400 units.
    scaler->SetEnabled(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    EXPECT_FLOAT_EQ(canvas->rectTransform()->rect().width, 800);
}

} // namespace
} // namespace engine::test

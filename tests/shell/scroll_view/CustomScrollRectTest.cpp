/*
 * Drives CustomScrollRect through simulated frames and checks where its content comes to rest,
 * which events it raises and which view takes a drag. Build assembles a view and hooks its
 * callbacks to centred and log, which the tests compare with expected sequences. An assertion
 * placed between a scroll call and the next StepFrame or StepSeconds sees what the call did by
 * itself. The nested fixture wraps the same view in a vertical one that writes to the same log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "src/shell/scrollview/CustomScrollRect.h"
#include "src/shell/tween/TweenUiSecond.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// A 400×200 view centred on the 800×600 screen; its content starts at the view's left edge
// (pivot on the left) and holds 200-wide children every `spacing` units, the first centred
// 100 in. The snap position is the view's centre.
class ScrollView : public engine::test::UiTest {
protected:

    // Child i sits 100 + spacing * i from the content's left edge and the view's centre is 200
    // from its own left edge, so child i is centred at x = 100 - spacing * i. With a spacing of
    // 200 that gives 100, -100, -300, -500 and -700.
    CustomScrollRect* Build(int children, float spacing, bool centre = true) {
        MakeEventSystem();
        canvas = MakeCanvas();
        engine::Image* viewImage = MakeImage("View", canvas->transform(), {400, 300}, {400, 200});
        GameObject* view = viewImage->gameObject();
        // Off until content, axes, centring and callbacks are set, so that enabling the view finds
        // a complete setup.
        view->SetActive(false);
        auto* scroll = view->AddComponent<CustomScrollRect>();
        content = MakeRect("Content", view->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0},
                           {spacing * static_cast<float>(children - 1) + 200, 200}, {0, 0.5f});
        for (int i = 0; i < children; ++i)
            MakeRect("Child", content, {0, 0.5f}, {0, 0.5f}, {100 + spacing * static_cast<float>(i), 0}, {200, 200},
                     {0.5f, 0.5f});
        scroll->SetContent(content);
        scroll->SetVertical(false);
        scroll->m_CenterOnChild = centre;
        scroll->onCenterOnChild = [this](int i) { centred.push_back(i); };
        scroll->onScrollStart.Add([this] { log.push_back("start"); });
        scroll->onScrollEnd.Add([this] { log.push_back("end"); });
        view->SetActive(true);
        return scroll;
    }
    float x() const { return content->anchoredPosition().x; }

    // The press position is worked back from delta, so {5, 20} at {400, 300} was pressed at {395,
    // 280}. Tests hand this straight to the handlers, without the event system's drag threshold.
    static engine::PointerEventData DragData(Vector2 delta, Vector2 at = {400, 300}) {
        engine::PointerEventData data;
        data.position = at;
        data.pressPosition = at - delta;
        data.delta = delta;
        return data;
    }

    engine::Canvas* canvas = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> centred;
    std::vector<std::string> log;
};

// At x = 0 child 0 lies 100 left of the centre and child 1 lies 100 right of it. One frame must
// leave x strictly between 0 and 100, which rules out an immediate jump; a second later it must be
// exactly 100.
TEST_F(ScrollView, AtRestTheNearestChildIsCentredAndTheLastUnitsJump) {
    CustomScrollRect* scroll = Build(5, 200);
    StepFrame();
    EXPECT_GT(x(), 0);
    EXPECT_LT(x(), 100) << "glides with the elastic spring";
    StepSeconds(1);
    EXPECT_FLOAT_EQ(x(), 100) << "child 0 (100 left of the centre on a tie with child 1) sits at the centre";
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    ASSERT_FALSE(centred.empty());
    EXPECT_EQ(centred.back(), 0);
}

TEST_F(ScrollView, AFlingSnapsToAChildInItsDirection) {
    CustomScrollRect* scroll = Build(5, 200);
    StepSeconds(1);
    ASSERT_FLOAT_EQ(x(), 100);
    scroll->SetVelocity({-1500, 0});  // content flung to the left: children to the right come in
    StepSeconds(2);
    const float settled = x();
    // Solves x = 100 - 200 * i for i, so a rest at -300 means child 2. At least 1 shows that the
    // fling did not fall back to child 0.
    const float index = (100 - settled) / 200;
    EXPECT_GE(index, 1) << settled;
    EXPECT_FLOAT_EQ(index, std::round(index)) << "a child sits exactly at the centre, x = " << settled;
    EXPECT_EQ(centred.back(), static_cast<int>(index));
}

// Child 1 is centred at 100 - 200 = -100. The component is back on by 1.1 s, and the further half
// second lets centring bring x to the exact value.
TEST_F(ScrollView, ScrollNextGoesToTheFollowingChildOverOneSecond) {
    CustomScrollRect* scroll = Build(5, 200);
    StepSeconds(1);
    log.clear();
    EXPECT_TRUE(scroll->ScrollNext());
    EXPECT_FALSE(scroll->enabled()) << "off while the tween runs";
    StepSeconds(1.1f);
    EXPECT_TRUE(scroll->enabled());
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(x(), -100);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
    EXPECT_TRUE(scroll->ScrollPrevious());
    StepSeconds(2);
    EXPECT_FLOAT_EQ(x(), 100);
}

// A refusal must have no side effects: besides returning false, the call leaves the component
// enabled and x exactly as it was.
TEST_F(ScrollView, ChildrenCloserThanTheThresholdAreRefused) {
    CustomScrollRect* scroll = Build(5, 100);
    StepSeconds(1);
    const float rest = x();
    EXPECT_FALSE(scroll->ScrollNext()) << "the next child is 100 away";
    EXPECT_FALSE(scroll->ScrollTo(1));
    EXPECT_TRUE(scroll->enabled());
    EXPECT_EQ(x(), rest);
}

// Five children allow indices 0 to 4, so 5 and -1 probe both ends. Child 3 is centred at 100 - 200
// * 3 = -500; the second that follows the call closes the small remainder.
TEST_F(ScrollView, ScrollToIndexPlacesAtOnceAndChecksTheRange) {
    CustomScrollRect* scroll = Build(5, 200);
    StepSeconds(1);
    EXPECT_FALSE(scroll->ScrollTo(5)) << "equal to the child count";
    EXPECT_FALSE(scroll->ScrollTo(-1));
    EXPECT_TRUE(scroll->ScrollTo(3));
    EXPECT_NEAR(x(), -500, 1) << "within the call, up to the ease's last thousandth of the way";
    EXPECT_TRUE(scroll->enabled());
    EXPECT_EQ(scroll->scrollTween, nullptr);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(x(), -500);
}

// These calls depend on m_CenterOnChild. The ScrollTo overload taking x, y and a time works
// without it, as the next test shows.
TEST_F(ScrollView, WithoutCentringTheChildOperationsRefuse) {
    CustomScrollRect* scroll = Build(5, 200, false);
    EXPECT_FALSE(scroll->ScrollNext());
    EXPECT_FALSE(scroll->ScrollPrevious());
    EXPECT_FALSE(scroll->ScrollTo(2));
}

// Content 1000 wide in a 400 view can travel from x = 0 to -600, so both targets are reachable.
// The first tween must be stopped before the second begins, which the log shows as "end" ahead of
// the second "start".
TEST_F(ScrollView, ANewScrollEndsTheRunningOneFirst) {
    CustomScrollRect* scroll = Build(5, 200, false);
    std::vector<Vector2> targets;
    scroll->onScrollTo().AddListener([&](Vector2 v) { targets.push_back(v); });
    auto first = scroll->ScrollTo(-300, 0, 1);
    StepSeconds(0.2f);
    scroll->ScrollTo(-600, 0, 1);
    EXPECT_TRUE(first->stop);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end", "start"}));
    StepSeconds(1.2f);
    EXPECT_EQ(log.back(), "end");
    EXPECT_NEAR(x(), -600, 1);
    EXPECT_EQ(targets, (std::vector<Vector2>{{-300, 0}, {-600, 0}}));
    EXPECT_TRUE(scroll->enabled());
}

TEST_F(ScrollView, AddScrollMovesByTheAmountInAQuarterSecond) {
    CustomScrollRect* scroll = Build(5, 200, false);
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    scroll->AddScroll(-250, 0);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(x(), -250);
    EXPECT_TRUE(scroll->enabled());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
}

// The fit is judged as frames run, so each change needs a StepFrame before horizontal() is read.
// Growing the content to 900 turns the axis on again.
TEST_F(ScrollView, ContentThatFitsSwitchesTheAxisOff) {
    CustomScrollRect* scroll = Build(1, 200, false);  // 200 wide in a 400 view
    scroll->m_DisableIfFits = true;
    StepFrame();
    EXPECT_FALSE(scroll->horizontal());
    auto data = DragData({30, 0});
    scroll->OnBeginDrag(data);
    scroll->OnDrag(data);
    EXPECT_EQ(x(), 0) << "no horizontal drag";
    scroll->OnEndDrag(data);
    content->SetSizeDelta({900, 200});
    StepFrame();
    EXPECT_TRUE(scroll->horizontal());
}

// ---- the enclosing view -----------------------------------------------------------------

class NestedScrollViews : public ScrollView {
protected:
    // A vertical outer view around the horizontal inner view of ScrollView::Build.
    void BuildNested(bool innerBothWays) {
        inner = Build(5, 200, false);
        GameObject* outerObject = GameObject::CreateWith<RectTransform>("Outer", canvas->transform());
        auto* outerRect = static_cast<RectTransform*>(outerObject->transform());
        // Stretched over the whole canvas; its 2000-high content leaves plenty of vertical travel
        // on a 600-high screen.
        outerRect->SetAnchorMin({0, 0});
        outerRect->SetAnchorMax({1, 1});
        outerRect->SetSizeDelta({0, 0});
        outerObject->SetActive(false);
        outer = outerObject->AddComponent<CustomScrollRect>();
        auto* outerContent = MakeRect("OuterContent", outerRect, {0, 1}, {1, 1}, {0, 0}, {0, 2000}, {0.5f, 1});
        outer->SetContent(outerContent);
        outer->SetHorizontal(false);
        outer->onScrollStart.Add([this] { log.push_back("outer start"); });
        outer->onScrollEnd.Add([this] { log.push_back("outer end"); });
        outerObject->SetActive(true);
        GameObject* view = inner->gameObject();
        view->SetActive(false);
        // Passing true keeps the view's place on the screen, so presses at {400, 300} still land
        // on it.
        view->transform()->SetParent(outerContent, true);
        inner->SetVertical(innerBothWays);
        view->SetActive(true);  // finds the enclosing view again
        log.clear();
    }
    float outerY() const { return outer->content()->anchoredPosition().y; }
    CustomScrollRect* inner = nullptr;
    CustomScrollRect* outer = nullptr;
};

TEST_F(NestedScrollViews, TouchDragsAreSharedOutByTheirDirection) {
    BuildNested(false);
    StepFrame();
    const float startY = outerY();
    const float startX = x();
    Press({400, 300});
    Move({389, 300});  // past the drag threshold, sideways
    Move({300, 300});
    EXPECT_LT(x() - startX, -50) << "the inner view scrolled";
    Release({300, 300});
    EXPECT_EQ(outerY(), startY) << "the enclosing view stayed";
    StepSeconds(1);

    // The second before this lets the inner view come to rest, as leftover motion would break the
    // exact comparison below.
    const float innerRest = x();
    Press({400, 300});
    Move({400, 311});  // upwards
    Move({400, 400});
    EXPECT_GT(outerY() - startY, 50) << "the enclosing view scrolled";
    EXPECT_EQ(x(), innerRest) << "the inner view stayed";
    Release({400, 400});
}

// The inner view scrolls sideways only, so a mostly vertical drag is forwarded. OnDrag and
// OnEndDrag still arrive at inner, yet it is the outer view that starts and stops dragging and
// writes the log.
TEST_F(NestedScrollViews, MostlyVerticalDragsGoToTheEnclosingView) {
    BuildNested(false);
    ASSERT_EQ(inner->parentScroll.get(), outer);
    auto data = DragData({5, 20});
    inner->OnInitializePotentialDrag(data);
    inner->OnBeginDrag(data);
    EXPECT_TRUE(inner->useParent);
    EXPECT_TRUE(outer->isDragging());
    EXPECT_FALSE(inner->isDragging());
    inner->OnDrag(data);
    inner->OnEndDrag(data);
    EXPECT_FALSE(outer->isDragging());
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "outer end"}));
}

TEST_F(NestedScrollViews, MostlyHorizontalDragsScrollTheInnerView) {
    BuildNested(false);
    auto data = DragData({20, 5});
    inner->OnBeginDrag(data);
    EXPECT_FALSE(inner->useParent);
    EXPECT_TRUE(inner->isDragging());
    EXPECT_FALSE(outer->isDragging());
    // The pointer is now 60 left of where the drag began, so x should be near -60; -30 leaves a
    // margin.
    auto move = DragData({-60, 5}, {340, 300});
    inner->OnDrag(move);
    EXPECT_LT(x(), -30) << "the inner content follows the finger";
    inner->OnEndDrag(move);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
}

// With both axes on, direction no longer decides: {20, 5} goes to the enclosing view just like {5,
// 20}. OnEndDrag closes one drag before the next begins.
TEST_F(NestedScrollViews, AViewScrollingBothWaysHandsEveryDragOver) {
    BuildNested(true);
    content->SetSizeDelta({1000, 900});  // taller than the view too
    StepFrame();
    for (Vector2 delta : {Vector2{20, 5}, Vector2{5, 20}}) {
        auto data = DragData(delta);
        inner->OnBeginDrag(data);
        EXPECT_TRUE(inner->useParent) << delta.x << "," << delta.y;
        EXPECT_FALSE(inner->isDragging());
        inner->OnEndDrag(data);
    }
}

TEST_F(NestedScrollViews, WhileItsScrollTweenRunsTheViewPassesDragsOn) {
    BuildNested(false);
    // At rest the sideways drag below would belong to the inner view; the running one-second tween
    // is what sends it to outer.
    inner->ScrollTo(-400, 0, 1);
    auto data = DragData({20, 0});
    inner->OnBeginDrag(data);
    EXPECT_TRUE(inner->useParent);
    EXPECT_TRUE(outer->isDragging());
}

// ---- hiding scroll bars -----------------------------------------------------------------

TEST_F(ScrollView, HiddenScrollBarsShowWhileMovingAndHideAtRest) {
    // Elastic bars appear during the drag and the glide, while Clamped ones stay hidden
    // throughout. Each pass destroys its view and bar, so the second movement type starts with
    // fresh ones.
    for (auto movement : {engine::ScrollRect::MovementType::Elastic, engine::ScrollRect::MovementType::Clamped}) {
        CustomScrollRect* scroll = Build(5, 200, false);
        scroll->movementType = movement;
        GameObject* barObject = GameObject::CreateWith<RectTransform>("Bar", canvas->transform());
        auto* bar = barObject->AddComponent<engine::Scrollbar>();
        auto* handle = MakeImage("Handle", barObject->transform(), {0, 0}, {10, 10});
        bar->SetHandleRect(handle->rectTransform());
        GameObject* view = scroll->gameObject();
        view->SetActive(false);
        scroll->m_HideScrollBars = true;
        scroll->SetHorizontalScrollbar(bar);
        view->SetActive(true);
        EXPECT_EQ(handle->canvasRenderer().GetAlpha(), 0);
        EXPECT_FALSE(scroll->ScrollBarsVisible());

        auto data = DragData({20, 0});
        scroll->OnBeginDrag(data);
        StepSeconds(0.1f);
        const bool shown = movement != engine::ScrollRect::MovementType::Clamped;
        EXPECT_EQ(scroll->ScrollBarsVisible(), shown);
        EXPECT_EQ(handle->canvasRenderer().GetAlpha(), shown ? 1.0f : 0.0f);
        scroll->OnEndDrag(data);
        // Motion without a pointer must also keep the bars up; the five seconds later on give the
        // content time to stop.
        scroll->SetVelocity({-2000, 0});
        StepSeconds(0.1f);
        EXPECT_EQ(scroll->ScrollBarsVisible(), shown) << "still gliding";
        StepSeconds(5);
        EXPECT_FALSE(scroll->ScrollBarsVisible());
        EXPECT_EQ(handle->canvasRenderer().GetAlpha(), 0);
        GameObject::DestroyImmediate(view);
        GameObject::DestroyImmediate(barObject);
    }
}

} // namespace

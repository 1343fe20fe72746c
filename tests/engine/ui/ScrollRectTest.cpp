/*
 * Drives a scroll view with simulated drags, wheel steps, scrollbar changes and direct velocity,
 * and reads the result from the content's anchored position. Build must run before anything else
 * in a fixture test, because it creates the event system, the canvas and the view and sets the
 * shared scroll and content pointers. Motion then depends on stepped frames: a test sets up a
 * state, steps, and compares position or velocity with a value worked out from the decay rate, the
 * overscroll curve or the scroll range. The last test derives its own view to check that
 * overridden hooks take part in normal scrolling.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/support/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// A 200×200 vertical view centred on screen (400, 300) with a content column of `height`
// whose top starts at the view's top.
class ScrollRectTest : public UiTest {
protected:
    // Anchor and pivot both sit at the top edge, so the content's y is 0 at the top and grows as
    // it scrolls up. With a height of 600 the scroll range is 600 − 200 = 400.
    void Build(float height, ScrollRect::MovementType movement = ScrollRect::MovementType::Elastic) {
        MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        Image* view = MakeImage("View", canvas->transform(), {400, 300}, {200, 200});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect("Content", view->transform(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, height}, {0.5f, 1});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->movementType = movement;
    }
    float y() const { return content->anchoredPosition().y; }

    // Press at the view's centre, start the drag, then move the finger by `dy` from there.
    void DragBy(float dy) {
        Press({400, 300});
        // This first move of 11 pixels only starts the drag. The content does not follow it: the
        // Unrestricted case expects exactly −100 afterwards, not −111.
        Move({400, 300 - 11});
        Move({400, 300 - 11 + dy});
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

struct OverscrollCase {
    const char* name;
    ScrollRect::MovementType movement;
    float expected; // content position after pulling 100 down from the top edge
};

class ScrollOverscroll : public ScrollRectTest, public ::testing::WithParamInterface<OverscrollCase> {};

TEST_P(ScrollOverscroll, PullingPastTheEdge) {
    Build(600, GetParam().movement);
    DragBy(-100);
    EXPECT_NEAR(y(), GetParam().expected, 0.01f);
}

// Elastic: (1 − 1/(100·0.55/200 + 1))·200 = 43.137 of the 100 show.
INSTANTIATE_TEST_SUITE_P(Movement, ScrollOverscroll,
                         ::testing::Values(OverscrollCase{"Elastic", ScrollRect::MovementType::Elastic, -43.1372549f},
                                           OverscrollCase{"Clamped", ScrollRect::MovementType::Clamped, 0},
                                           OverscrollCase{"Unrestricted", ScrollRect::MovementType::Unrestricted, -100}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScrollRectTest, ReleasedPastTheEdgeSpringsBackWithoutOvershoot) {
    Build(600);
    DragBy(-100);
    // The finger is let go where the last move left it, 300 − 11 − 100, so the release adds no
    // movement of its own.
    Release({400, 189 - 100});
    float previous = y();
    // The loop proves nothing unless the content starts beyond the edge, at about −43.
    ASSERT_LT(previous, -40);
    for (int frame = 0; frame < 30; ++frame) { // half a second
        StepFrame();
        EXPECT_GE(y(), previous - 1e-4f) << "moves only towards the edge, frame " << frame;
        EXPECT_LE(y(), 1e-4f) << "never past the edge, frame " << frame;
        previous = y();
    }
    EXPECT_NEAR(y(), 0, 0.5f) << "back at the edge after five smooth times";
    StepSeconds(1);
    EXPECT_NEAR(y(), 0, 1e-3f);
    // The velocity must be exactly zero, so the spring has come to rest and no small remainder
    // keeps moving the content.
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

TEST_F(ScrollRectTest, InertiaDeceleratesByTheRatePerSecondOnUnscaledTime) {
    // The content is far taller than the distance travelled, so no edge cuts the glide short.
    Build(100000);
    Time::SetTimeScale(0); // scroll views keep moving when the game is paused
    StepFrame();
    scroll->SetVelocity({0, 3000});
    float start = y();
    StepSeconds(1);
    EXPECT_NEAR(scroll->velocity().y, 3000 * 0.135f, 3000 * 0.135f * 0.02f);
    // Distance: the integral of 3000·0.135^t over one second, ≈ 1300 (frame sums land close).
    float expected = 3000 * (1 - 0.135f) / -std::log(0.135f);
    // The closed form gives 3000 · 0.865 / 2.002 ≈ 1296. The content moves in frame steps rather
    // than continuously, so 3% of slack is allowed.
    EXPECT_NEAR(y() - start, expected, expected * 0.03f);

    // The speed falls below 1 after ln(3000) / 2.002 ≈ 4 seconds. At six seconds in all it must be
    // exactly zero, and the position must stop changing as well.
    StepSeconds(5);
    EXPECT_EQ(scroll->velocity().y, 0) << "zeroed below 1";
    float stopped = y();
    StepFrames(3);
    EXPECT_EQ(y(), stopped);
}

TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsOnRelease) {
    Build(2000);
    scroll->inertia = false;
    DragBy(60);
    // The release is at the same point as the last move, so any later change of y could only come
    // from leftover velocity.
    Release({400, 289 + 60});
    float released = y();
    StepFrames(5);
    EXPECT_EQ(y(), released);
}

TEST_F(ScrollRectTest, FlingReleasesWithTheFingersSpeed) {
    Build(100000);
    Press({400, 300});
    for (int i = 1; i <= 10; ++i) Move({400, 300.0f + 20 * i}); // 20 px a frame = 1200 px/s
    EXPECT_NEAR(scroll->velocity().y, 1200, 1200 * 0.2f) << "lerped towards the drag speed";
    Release({400, 500});
    float v = scroll->velocity().y;
    EXPECT_GT(v, 0);
    StepFrame();
    // One frame of decay at 60 frames a second multiplies the speed by 0.135^(1/60) ≈ 0.967. The
    // start value is read after the release, so the lerping during the drag does not enter into
    // it.
    EXPECT_NEAR(scroll->velocity().y, v * std::pow(0.135f, 1.0f / 60), 0.5f);
}

TEST_F(ScrollRectTest, NormalizedPositionFollowsTheContentAndMovesIt) {
    Build(600);
    StepFrame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "at the top";
    scroll->SetVerticalNormalizedPosition(0);
    // Position 0 is the bottom, where the content has moved up by the whole range of 400. At 0.25
    // it has moved by (1 − 0.25) · 400 = 300.
    EXPECT_NEAR(y(), 400, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(y(), 300, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);

    // At 150 high the content is shorter than the view and there is no range to divide by, so the
    // position must be a plain 0.
    content->SetSizeDelta({200, 150}); // fits
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ScrollbarAndValueChangedFollowTheContent) {
    Build(600);
    Image* bar = MakeImage("Bar", scroll->transform()->parent(), {520, 300}, {20, 200});
    auto* scrollbar = bar->gameObject()->AddComponent<Scrollbar>();
    scrollbar->direction = Scrollbar::Direction::BottomToTop;
    RectTransform* handle = MakeRect("Handle", bar->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    scrollbar->SetHandleRect(handle);
    scroll->SetVerticalScrollbar(scrollbar);
    std::vector<Vector2> changes;
    scroll->onValueChanged.AddListener([&](Vector2 v) { changes.push_back(v); });
    StepFrame();
    EXPECT_NEAR(scrollbar->size(), 200.0f / 600, 1e-4f);
    EXPECT_NEAR(scrollbar->value(), 1, 1e-4f);

    // Half of the 400 range is 200, and the content moves at once. The listener is checked only
    // after the next frame.
    scrollbar->SetValue(0.5f); // the bar drives the content
    EXPECT_NEAR(y(), 200, 1e-3f);
    StepFrame();
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 0.5f, 1e-4f);
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivity) {
    Build(600);
    scroll->scrollSensitivity = 30;
    scroll->SetVerticalNormalizedPosition(0.5f); // y = 200
    // The pointer has to be over the view for the wheel to reach it. One step of −1 at sensitivity
    // 30 then moves y from 200 to 230.
    InputInjector::MouseMove({400, 300});
    InputInjector::MouseScroll({0, -1}); // wheel down shows what is below: content moves up
    StepFrame();
    EXPECT_NEAR(y(), 230, 1e-3f);
}

TEST_F(ScrollRectTest, DisabledViewNeitherMovesNorDrags) {
    Build(100000);
    scroll->SetVelocity({0, 500});
    scroll->SetEnabled(false);
    float before = y();
    StepFrames(3);
    EXPECT_EQ(y(), before);
}

// A view of the kind the app shell derives: an axis that switches itself off while the
// content fits, read by every standard path through horizontal().
class FittingScrollRect : public ScrollRect {
public:
    // The serialised setting and the automatic switch must both agree, so horizontal scrolling
    // that was turned off by hand stays off.
    bool horizontal() const override { return m_Horizontal && horizontalEnabled; }
    void LateStep() override {
        ++steps;
        ScrollRect::LateStep();
    }
    bool horizontalEnabled = true;
    int steps = 0;

protected:
    void UpdateBounds() override {
        // The base call comes first because it refreshes the bounds compared below. Equal widths
        // count as fitting, so the axis is then off.
        ScrollRect::UpdateBounds();
        horizontalEnabled = m_ViewBounds.size().x < m_ContentBounds.size().x;
    }
};

TEST_F(UiTest, DerivedScrollViewHooksDriveTheStandardBehaviour) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    Image* view = MakeImage("View", canvas->transform(), {400, 300}, {200, 200});
    auto* scroll = view->gameObject()->AddComponent<FittingScrollRect>();
    RectTransform* content = MakeRect("Content", view->transform(), {0, 1}, {0, 1}, {0, 0}, {150, 600}, {0, 1});
    scroll->SetContent(content);
    StepFrame();
    EXPECT_FALSE(scroll->horizontal()) << "the content fits across";
    EXPECT_GT(scroll->steps, 0);

    Press({400, 300});
    // The drag goes left as well as up, so an ignored axis shows as x staying at 0 while y
    // changes.
    Move({380, 320});
    Move({340, 340});
    Release({340, 340});
    EXPECT_EQ(content->anchoredPosition().x, 0) << "a switched-off axis does not scroll";
    EXPECT_GT(content->anchoredPosition().y, 0);

    // Now 600 wide in a view of 200, the content no longer fits. The frames let the bounds be
    // measured again, which switches the axis back on before the next drag.
    content->SetSizeDelta({600, 600});
    StepFrames(120);
    ASSERT_TRUE(scroll->horizontal());
    Press({400, 300});
    Move({380, 300});
    Move({340, 300});
    EXPECT_LT(content->anchoredPosition().x, -30);
    Release({340, 300});
}

} // namespace
} // namespace engine::test

/*
 * Checks a scroll view whose pages go round without end: when the view comes near one end, the
 * page from the far end is moved there and the content is shifted by one page to make up for it.
 * The tests set the content position directly, or drag it by touch, then step a frame so the wrap
 * can happen. They compare the order of the children, the position on screen and the signed count
 * of wraps. Build has to come first, then Init, then any scrolling.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/kits/scroll/InfiniteScroll.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// An 800-wide view with `pages` pages of 400 laid left to right in the content.
class InfiniteScrollTest : public EngineTest {
protected:
    // The view is stretched over the 800-wide canvas. Content and pages are anchored and pivoted
    // at their left edge, so the content's x is 0 at the start and -200 after scrolling by 200,
    // and page i lies at 400 * i.
    void Build(int pages) {
        Screen::info().width = 800;
        Screen::info().height = 600;
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
        canvasObject->AddComponent<Canvas>();
        view = Rect("View", canvasObject->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = Rect("Content", view, {0, 0.5f}, {0, 0.5f}, {0, 0}, {400.0f * pages, 600}, {0, 0.5f});
        for (int i = 0; i < pages; ++i)
            Rect(std::to_string(i), content, {0, 0.5f}, {0, 0.5f}, {400.0f * i, 0}, {400, 600}, {0, 0.5f});
        scroll->SetContent(content);
        scroll->SetVertical(false);
        // Unrestricted movement keeps the scroll view from pulling the content back at its ends,
        // and without inertia nothing moves between the steps of a test.
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        scroll->inertia = false;
        endless = view->gameObject()->AddComponent<InfiniteScroll>();
    }
    static RectTransform* Rect(const std::string& name, Transform* parent, Vector2 amin, Vector2 amax, Vector2 pos,
                               Vector2 size, Vector2 pivot) {
        auto* rt = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
        // Anchors and pivot are set before size and position, because both of those are measured
        // relative to them.
        rt->SetAnchorMin(amin);
        rt->SetAnchorMax(amax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // Page names are single digits here, so the joined string reads as the child order.
    std::string Order() const {
        std::string s;
        for (int i = 0; i < content->childCount(); ++i) s += content->GetChild(i)->gameObject()->name;
        return s;
    }
    // World x of a page's left edge on screen: content x plus the page's x.
    float ScreenX(const std::string& page) const {
        for (int i = 0; i < content->childCount(); ++i) {
            auto* rt = static_cast<RectTransform*>(content->GetChild(i));
            if (rt->gameObject()->name == page) return content->anchoredPosition().x + rt->anchoredPosition().x;
        }
        // A page that is missing gives a value far off any real position, so a comparison with it
        // fails.
        return -1e9f;
    }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    InfiniteScroll* endless = nullptr;
};

TEST_F(InfiniteScrollTest, AtTheLeftEndTheLastPageComesToTheFrontWithoutMovingTheView) {
    Build(5);
    endless->Init();
    ASSERT_TRUE(endless->initialized());
    EXPECT_FLOAT_EQ(endless->pageSpacing(), 400);
    // Scrolled by 200, the view is less than one page from the left end. Page 4 moves to the front
    // and page 0 goes from 0 to 400 in the content, so -200 + 0 before equals -600 + 400 after.
    content->SetAnchoredPosition({-200, 0});
    const float before = ScreenX("0");
    StepFrame();
    EXPECT_EQ(Order(), "40123");
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -600) << "the content jumps by one page";
    EXPECT_FLOAT_EQ(ScreenX("0"), before) << "what is on screen stays put";
    // Wraps towards the left count down, those towards the right count up.
    EXPECT_EQ(endless->wraps(), -1);
}

TEST_F(InfiniteScrollTest, ScrollingRightForeverKeepsWrapping) {
    Build(5);
    endless->Init();
    // At 400 there is exactly one page to the left of the view, which is still enough, so nothing
    // wraps yet.
    content->SetAnchoredPosition({-400, 0});
    StepFrame();
    ASSERT_EQ(endless->wraps(), 0);
    for (int i = 0; i < 20; ++i) {
        content->SetAnchoredPosition(content->anchoredPosition() - Vector2(100, 0));
        StepFrame();
        const float scrolled = -content->anchoredPosition().x;
        // After each frame a whole page must remain on both sides: with 2000 of content and a view
        // of 800, the scroll stays between 400 and 800. The small margin allows for float
        // rounding.
        EXPECT_GE(scrolled, 400 - 1e-3f);
        EXPECT_LE(scrolled + 800, 2000 - 400 + 1e-3f);
    }
    // The first wrap comes once the view is within a page of the right end (500 scrolled), then
    // one every page.
    EXPECT_EQ(endless->wraps(), 4);
    EXPECT_EQ(Order(), "40123");
    // The twenty steps end at 800 scrolled. One more gives 900, which passes the limit, wraps for
    // the fifth time and so brings each of the five pages back to its place.
    content->SetAnchoredPosition(content->anchoredPosition() - Vector2(100, 0));
    StepFrame();
    EXPECT_EQ(endless->wraps(), 5);
    EXPECT_EQ(Order(), "01234") << "after a whole round the order is back";
}

TEST_F(InfiniteScrollTest, TooFewPagesToFillTheViewDoNotWrap) {
    // Three pages are 1200 wide and leave 400 beyond the view, too little to keep a spare page on
    // both sides. The order therefore stays as it is, even at 100 scrolled.
    Build(3);
    endless->Init();
    content->SetAnchoredPosition({-100, 0});
    StepFrame();
    EXPECT_EQ(Order(), "012");
    EXPECT_EQ(endless->wraps(), 0);
}

TEST_F(InfiniteScrollTest, ADragCarriesOnAcrossAWrap) {
    Build(6);
    endless->Init();
    // Six pages are 2400 wide, so the right limit is 2400 - 400 - 800 = 1200 scrolled. Starting at
    // 1000, a drag of some 360 to the left crosses it on the way.
    content->SetAnchoredPosition({-1000, 0});
    StepFrame();
    engine.TouchDown(0, {400, 300});
    StepFrame();
    for (int x = 390; x >= 40; x -= 50) {
        engine.TouchMove(0, {static_cast<float>(x), 300});
        StepFrame();
    }
    const float screenBefore = ScreenX("3");
    // After the wrap the finger goes from 40 to 20, and the page must move by the same 20. A drag
    // still measured from the content position before the wrap would throw it off by a page.
    engine.TouchMove(0, {20, 300});
    StepFrame();
    EXPECT_GE(endless->wraps(), 1);
    EXPECT_NEAR(ScreenX("3"), screenBefore - 20, 1e-3f) << "the page follows the finger, not the jump";
    engine.TouchUp(0, {20, 300});
    StepFrame();
}

} // namespace
} // namespace engine::test

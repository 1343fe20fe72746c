/*
 * Keeps a horizontal page list going by moving pages between the ends of the content. Init
 * measures the spacing from the first two children and must succeed before Wrap does anything.
 * LateUpdate then calls Wrap, which moves at most one page per call, lays the pages out again by
 * sibling order and shifts the content to compensate.
 */
#include "engine/kits/scroll/InfiniteScroll.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

RectTransform* ChildRect(Transform* parent, int index) {
    return dynamic_cast<RectTransform*>(parent->GetChild(index));
}

} // namespace

void InfiniteScroll::Init() {
    initialized_ = false;
    scroll_ = GetComponent<ScrollRect>();
    ScrollRect* scroll = scroll_.get();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content || content->childCount() < 2) return;
    RectTransform* first = ChildRect(content, 0);
    RectTransform* second = ChildRect(content, 1);
    if (!first || !second) return;
    spacing_ = second->anchoredPosition().x - first->anchoredPosition().x;
    firstX_ = first->anchoredPosition().x;
    // Pages must run left to right: a zero or negative spacing leaves Wrap switched off.
    initialized_ = spacing_ > 0;
}

void InfiniteScroll::LateUpdate() { Wrap(); }

void InfiniteScroll::Wrap() {
    if (!initialized_) return;
    ScrollRect* scroll = scroll_.get();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    RectTransform* view = scroll ? scroll->viewRect() : nullptr;
    if (!content || !view) return;
    const int pages = content->childCount();
    const float viewWidth = view->rect().width;
    // Too few pages to fill the view with a page to spare on both sides: nothing to wrap.
    if (static_cast<float>(pages) * spacing_ < viewWidth + 2 * spacing_) return;

    auto layout = [&] {
        for (int i = 0; i < pages; ++i) {
            if (RectTransform* page = ChildRect(content, i)) {
                Vector2 p = page->anchoredPosition();
                // Position follows the sibling index, so layout must run after the reorder.
                p.x = firstX_ + spacing_ * static_cast<float>(i);
                page->SetAnchoredPosition(p);
            }
        }
    };
    // Scrolled distance: how far the content's left part is out of view.
    const float scrolled = -content->anchoredPosition().x;
    const float total = static_cast<float>(pages) * spacing_;
    // With spacing 100, six pages and a view 300 wide, scrolled 90 brings the last page to the
    // front and the shift makes it 190. At the other end, scrolled 210 gives 510 > 500, so the
    // first page goes last and scrolled becomes 110.
    if (scrolled < spacing_) {
        content->GetChild(pages - 1)->SetAsFirstSibling();
        layout();
        scroll->ShiftContent({-spacing_, 0});
        --wraps_;
    } else if (scrolled + viewWidth > total - spacing_) {
        content->GetChild(0)->SetAsLastSibling();
        layout();
        scroll->ShiftContent({spacing_, 0});
        ++wraps_;
    }
}

} // namespace engine

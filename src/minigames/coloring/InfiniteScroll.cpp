/*
 * Keeps a scroll strip endless by shifting its existing items a whole strip length instead of
 * creating new ones. Init collects the items and hooks OnScroll to the scroll view. The first
 * scroll event measures the item spacing through DisableGridComponents and switches the layout
 * components off, and from then on each event tests the items against the margins found there.
 * Init has to run first, since the item count and the direction flags come from it.
 */
#include "src/minigames/coloring/InfiniteScroll.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "src/minigames/coloring/ArrangementObjects.h"

namespace Coloring::Scripts {

void InfiniteScroll::Init() {
    _scrollRect = GetComponent<engine::ScrollRect>();
    engine::ScrollRect* scroll = _scrollRect.get();
    if (!scroll) {
        engine::Debug::LogError("UI_InfiniteScroll: no scroll view on " + gameObject()->name, this);
        return;
    }
    // A repeated Init would otherwise leave two listeners, and each scroll event would be handled
    // twice.
    if (_listener) scroll->onValueChanged.RemoveListener(_listener);
    _listener = scroll->onValueChanged.AddListener([this](engine::Vector2 p) { OnScroll(p); });
    // The content has to be free to travel past its own ends, because the wrap moves the items and
    // not the content.
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    engine::RectTransform* content = scroll->content();
    items.clear();
    if (content) {
        ArrangementObjects* arrangement = content->GetComponent<ArrangementObjects>();
        // In painting mode the items and their order come from the arrangement's own list;
        // otherwise they are the direct children that have a RectTransform.
        if (isPaintingMode && arrangement) {
            for (auto& child : arrangement->childs) items.push_back(child);
        } else {
            for (engine::Transform* child : content->children())
                if (auto* rect = dynamic_cast<engine::RectTransform*>(child)) items.emplace_back(rect);
        }
        _verticalLayoutGroup = content->GetComponent<engine::VerticalLayoutGroup>();
        _horizontalLayoutGroup = content->GetComponent<engine::HorizontalLayoutGroup>();
        _gridLayoutGroup = content->GetComponent<engine::GridLayoutGroup>();
        _contentSizeFitter = content->GetComponent<engine::ContentSizeFitter>();
    }
    _itemCount = static_cast<int>(items.size());
    _isHorizontal = scroll->horizontal();
    _isVertical = scroll->vertical();
    if (_isHorizontal && _isVertical)
        engine::Debug::LogError(
            "UI_InfiniteScroll doesn't support scrolling in both directions, plase choose one direction (horizontal or "
            "vertical)",
            this);
}

// Takes the spacing from the first two items, so it must run while the layout still holds them in
// place. Items at y -50 and -170 give an offset of 120, and ten of them a margin of 600, half the
// strip. With fewer than two items the flag stays false and OnScroll tries again at the next
// event.
void InfiniteScroll::DisableGridComponents() {
    if (items.size() < 2 || !items[0] || !items[1]) return;
    if (_isVertical) {
        _recordOffsetY = items[0]->anchoredPosition().y - items[1]->anchoredPosition().y;
        _disableMarginY = _recordOffsetY * _itemCount * 0.5f;
    }
    if (_isHorizontal) {
        _recordOffsetX = items[1]->anchoredPosition().x - items[0]->anchoredPosition().x;
        _disableMarginX = _recordOffsetX * _itemCount * 0.5f;
    }
    // The groups go off after the measuring and before an item is moved by hand, as an active
    // group could put the items back in its own layout.
    if (auto* g = _verticalLayoutGroup.get()) g->SetEnabled(false);
    if (auto* g = _horizontalLayoutGroup.get()) g->SetEnabled(false);
    if (auto* g = _gridLayoutGroup.get()) g->SetEnabled(false);
    if (auto* f = _contentSizeFitter.get()) f->SetEnabled(false);
    _hasDisabledGridComponents = true;
}

// Works from the item positions and ignores the scroll value. With ten items 120 apart and
// unscaled content, an item at y 710 is past 600 + 100 and drops by 1200 to -490. The extra
// threshold on one side leaves a gap, so a small scroll back does not send the item straight over
// again.
void InfiniteScroll::OnScroll(engine::Vector2) {
    if (_isHorizontal && _isVertical) return;
    if (!_hasDisabledGridComponents) DisableGridComponents();
    if (!_hasDisabledGridComponents) return;
    engine::ScrollRect* scroll = _scrollRect.get();
    if (!scroll || !scroll->content()) return;
    engine::RectTransform* content = scroll->content();
    for (auto& ref : items) {
        engine::RectTransform* item = ref.get();
        if (!item) continue;
        // Measured in the scroll view's space, because an item's anchored position does not change
        // when the content moves.
        const engine::Vector3 p = scroll->transform()->InverseTransformPoint(item->position());
        if (_isHorizontal) {
            if (p.x > _disableMarginX + _treshold) {
                _newAnchoredPosition = item->anchoredPosition();
                _newAnchoredPosition.x -= _recordOffsetX * _itemCount;
                item->SetAnchoredPosition(_newAnchoredPosition);
                // The item count can differ from the number of children, for example when the
                // items came from the arrangement's list, so the index is checked first.
                if (content->childCount() >= _itemCount && _itemCount > 0) content->GetChild(_itemCount - 1)->SetAsFirstSibling();
            } else if (p.x < -_disableMarginX) {
                _newAnchoredPosition = item->anchoredPosition();
                _newAnchoredPosition.x += _recordOffsetX * _itemCount;
                item->SetAnchoredPosition(_newAnchoredPosition);
                if (content->childCount() > 0) content->GetChild(0)->SetAsLastSibling();
            }
        }
        if (_isVertical) {
            if (p.y > _disableMarginY + _treshold) {
                _newAnchoredPosition = item->anchoredPosition();
                _newAnchoredPosition.y -= _recordOffsetY * _itemCount;
                item->SetAnchoredPosition(_newAnchoredPosition);
                if (content->childCount() >= _itemCount && _itemCount > 0) content->GetChild(_itemCount - 1)->SetAsFirstSibling();
            } else if (p.y < -_disableMarginY) {
                _newAnchoredPosition = item->anchoredPosition();
                _newAnchoredPosition.y += _recordOffsetY * _itemCount;
                item->SetAnchoredPosition(_newAnchoredPosition);
                if (content->childCount() > 0) content->GetChild(0)->SetAsLastSibling();
            }
        }
    }
}

} // namespace Coloring::Scripts

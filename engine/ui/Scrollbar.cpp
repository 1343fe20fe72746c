/*
 * Maps a value from 0 to 1 onto a handle's anchors within its parent, and maps a pointer drag back
 * to a value. The stored value is unstepped, while readers, drawing and listeners use the stepped
 * one. A drag relies on the grab offset taken when it begins.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

int Scrollbar::axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}
bool Scrollbar::reverse() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

RectTransform* Scrollbar::handleRect() const { return handleRect_.get(); }
void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}
RectTransform* Scrollbar::container() const {
    RectTransform* h = handleRect();
    return h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
}

float Scrollbar::value() const {
    float v = Mathf::Clamp01(value_);
    // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. One step or fewer leaves the value
    // continuous, which also avoids dividing by zero.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    float old = value();
    value_ = Mathf::Clamp01(v);
    // Compares stepped values, so a move within one step is stored but neither redraws nor
    // notifies.
    if (value() == old) return;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value());
}

void Scrollbar::SetSize(float v) {
    float c = Mathf::Clamp01(v);
    if (c == size_) return;
    size_ = c;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect();
    if (!h) return;
    float movement = value() * (1 - size_);
    // Value 0.25 and size 0.2 give a movement of 0.2: the handle spans 0.2 to 0.4, or 0.6 to 0.8
    // when reversed.
    float lo = reverse() ? 1 - movement - size_ : movement;
    float hi = lo + size_;
    Vector2 mn = h->anchorMin(), mx = h->anchorMax();
    if (axis() == 0) {
        mn.x = lo;
        mx.x = hi;
    } else {
        mn.y = lo;
        mx.y = hi;
    }
    h->SetAnchorMin(mn);
    h->SetAnchorMax(mx);
}

void Scrollbar::UpdateDrag(PointerEventData& data) {
    RectTransform* c = container();
    if (!c) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(c, data.position, data.pressEventCamera(), local))
        return;
    Rect r = c->rect();
    Vector2 handleCorner = local - offset_ - r.position();
    // The handle's lower corner position relative to the free track length.
    float length = (axis() == 0 ? r.width : r.height) * (1 - size_);
    // A handle that fills the track has no room to move, and the division below would be by zero.
    if (length <= 0) return;
    float handleSize = (axis() == 0 ? r.width : r.height) * size_;
    // Until here the point is the handle's centre. On a track of 200 with size 0.2, a centre at
    // 100 gives 100 - 20 = 80, and 80 / 160 = 0.5.
    float pos = (axis() == 0 ? handleCorner.x : handleCorner.y) - handleSize * 0.5f;
    float v = Mathf::Clamp01(pos / length);
    SetValue(reverse() ? 1 - v : v);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& data) {
    if (!IsActive() || !IsInteractable() || data.button != PointerEventData::InputButton::Left) return;
    // A zero offset centres the handle on the pointer when the press was beside it. A press on the
    // handle keeps its distance from the centre, so the handle doesn't jump.
    offset_ = {};
    RectTransform* h = handleRect();
    Vector2 local;
    if (h && RectTransformUtility::RectangleContainsScreenPoint(h, data.pressPosition, data.enterEventCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(h, data.pressPosition, data.pressEventCamera(), local))
        offset_ = local - h->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (!IsActive() || !IsInteractable() || data.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(data);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

} // namespace engine

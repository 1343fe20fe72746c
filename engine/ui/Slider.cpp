/*
 * Maps a pointer position to a value, and the value back to anchors. A press or drag goes through
 * UpdateDrag to SetNormalizedValue and Set, which clamps, stores, moves the rectangles and then
 * calls the listeners. OnPointerDown has to come before OnDrag, because it sets the offset_ that
 * UpdateDrag subtracts.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

int Slider::axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
bool Slider::reverse() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

RectTransform* Slider::fillRect() const { return fillRect_.get(); }
void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}
RectTransform* Slider::handleRect() const { return handleRect_.get(); }
void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    // Set returns early when the value still fits, yet its place between the limits has moved:
    // value 5 goes from 0.5 to 0.25 when the maximum rises from 10 to 20.
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The limits may be given in either order, so they are sorted before clamping.
    float lo = std::fmin(minValue_, maxValue_), hi = std::fmax(minValue_, maxValue_);
    float c = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(c) : c;
}

// Clamped on reading too, as wholeNumbers can change without going through Set: a stored 2.6 then
// reads as 3.
float Slider::value() const { return ClampValue(value_); }

float Slider::normalizedValue() const {
    // Equal limits leave no span to divide by.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::LerpUnclamped(minValue_, maxValue_, Mathf::Clamp01(v))); }

void Slider::Set(float v, bool notify) {
    float c = ClampValue(v);
    if (value_ == c) return;
    value_ = c;
    UpdateVisuals();
    // Listeners run last, so they see the new value and the moved rectangles.
    if (notify) onValueChanged.Invoke(c);
}

void Slider::UpdateVisuals() {
    int a = axis();
    float n = normalizedValue();
    if (RectTransform* fill = fillRect()) {
        Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
        // Only the anchors along the sliding axis change. At n = 0.25 the fill spans 0 to 0.25, or
        // 0.75 to 1 when reversed.
        if (a == 0) {
            mn.x = reverse() ? 1 - n : 0;
            mx.x = reverse() ? 1 : n;
        } else {
            mn.y = reverse() ? 1 - n : 0;
            mx.y = reverse() ? 1 : n;
        }
        fill->SetAnchorMin(mn);
        fill->SetAnchorMax(mx);
    }
    if (RectTransform* handle = handleRect()) {
        Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
        float p = reverse() ? 1 - n : n;
        if (a == 0) mn.x = mx.x = p;
        else mn.y = mx.y = p;
        handle->SetAnchorMin(mn);
        handle->SetAnchorMax(mx);
    }
}

void Slider::UpdateDrag(PointerEventData& data) {
    RectTransform* handle = handleRect();
    RectTransform* fill = fillRect();
    // The handle's parent serves as the track; the fill's parent is used when there is no handle
    // with a parent.
    RectTransform* container = handle && handle->parent() ? dynamic_cast<RectTransform*>(handle->parent())
                               : fill && fill->parent()   ? dynamic_cast<RectTransform*>(fill->parent())
                                                          : nullptr;
    if (!container) return;
    Rect r = container->rect();
    float length = axis() == 0 ? r.width : r.height;
    if (length <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, data.position, data.pressEventCamera(), local))
        return;
    // Measures from the container's corner rather than its local origin. With r.x = -100, a width
    // of 200, local.x = 50 and an offset of 10 this gives 140, so v is 0.7, or 0.3 when reversed.
    local = local - r.position() - offset_;
    float v = Mathf::Clamp01((axis() == 0 ? local.x : local.y) / length);
    SetNormalizedValue(reverse() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsActive() || !IsInteractable() || data.button != PointerEventData::InputButton::Left) return;
    // A press on the track must not inherit the offset of an earlier grab.
    offset_ = {};
    RectTransform* handle = handleRect();
    Vector2 local;
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, data.position, data.enterEventCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, data.position, data.pressEventCamera(), local)) {
        // Grabbing the handle keeps it where it was grabbed.
        offset_ = local;
    } else {
        UpdateDrag(data);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
    if (!IsActive() || !IsInteractable() || data.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(data);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

} // namespace engine

/*
 * Keeps a value between two limits and routes each change of it through Set, with value_ as the
 * record and the two rectangles as its display. direction and wholeNumbers are plain fields, so
 * assigning them neither redraws nor notifies; the rectangles follow at the next UpdateVisuals.
 */
#pragma once
// A value between min and max set by dragging a handle or pressing on the track; the fill
// and handle rectangles show it.

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Slider() = default;
    Slider(const Slider& other) = default;

    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    CallbackList<float> onValueChanged;

    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    // Takes 0 to 1, clamped, and maps it onto the limits: 0.25 between 0 and 8 becomes 2.
    void SetNormalizedValue(float v);

    RectTransform* fillRect() const;
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const;
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& data);
    int axis() const;
    bool reverse() const;

    float minValue_ = 0, maxValue_ = 1, value_ = 0;
    Ref<RectTransform> fillRect_, handleRect_;
    // Where the handle was grabbed, in the handle's local space; zero after a press on the track.
    Vector2 offset_;
};

} // namespace engine

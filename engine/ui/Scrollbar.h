#pragma once
// A scroll bar: `value` (0..1) is the handle's place along the bar, `size` (0..1) its length;
// dragging the handle changes the value and invokes `onValueChanged`.

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Scrollbar : public Selectable {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Scrollbar() = default;
    Scrollbar(const Scrollbar& other) = default;

    Direction direction = Direction::LeftToRight;
    int numberOfSteps = 0; // 0 or 1: continuous
    CallbackList<float> onValueChanged;

    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float v);

    RectTransform* handleRect() const;
    void SetHandleRect(RectTransform* rect);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& data);
    RectTransform* container() const;
    int axis() const;
    bool reverse() const;

    float value_ = 0, size_ = 0.2f;
    Ref<RectTransform> handleRect_;
    Vector2 offset_;
};

} // namespace engine

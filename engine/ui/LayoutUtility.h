#pragma once
// Min, preferred and flexible sizes of a rectangle from the layout elements on its object
// (0 when none has an opinion). Axis 0 is horizontal, 1 vertical.

namespace engine {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis); // never below the min size
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // All three at once (one pass over the object's components).
    static void GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
};

} // namespace engine

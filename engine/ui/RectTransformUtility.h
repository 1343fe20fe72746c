#pragma once
// Conversions between screen points and UI rectangles. A null camera means an overlay canvas,
// whose world space is screen pixels.

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
    // Where the screen point's ray meets the rectangle's plane; false when it misses.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen, const Camera* camera,
                                                   Vector3& world);
    // The same point in the rectangle's local space (origin at the pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen, const Camera* camera,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen, const Camera* camera);
    // Axis-aligned screen bounds of the rectangle's corners.
    static Rect ScreenRect(const RectTransform* rect, const Camera* camera);
};

} // namespace engine

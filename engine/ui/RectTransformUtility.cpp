#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

#include "engine/render/RenderTexture.h" // Camera.h needs it complete
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* camera, Vector3& world) {
    world = {};
    if (!rect) return false;
    Ray ray = camera ? camera->ScreenPointToRay({screen.x, screen.y, 0})
                     : Ray({screen.x, screen.y, -100000.0f}, {0, 0, 1});
    Plane plane(rect->TransformDirection({0, 0, -1}), rect->position());
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return false;
    world = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
    local = {};
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    Vector3 l = rect->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen,
                                                        const Camera* camera) {
    // On an overlay a hit lies inside the rectangle's screen bounds: points well outside them
    // (most of a long list's rows) are refused without solving for the local point. The pixel
    // of margin leaves points near an edge to the exact test.
    if (!camera && rect) {
        const Rect bounds = ScreenRect(rect, nullptr);
        if (screen.x < bounds.xMin() - 1 || screen.x > bounds.xMax() + 1 || screen.y < bounds.yMin() - 1 ||
            screen.y > bounds.yMax() + 1)
            return false;
    }
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    return rect->rect().Contains(local);
}

Rect RectTransformUtility::ScreenRect(const RectTransform* rect, const Camera* camera) {
    if (!rect) return {};
    if (!camera) return rect->worldBounds(); // the same sums, kept while nothing moves
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    Vector2 mn = WorldToScreenPoint(camera, corners[0]), mx = mn;
    for (const Vector3& c : corners) {
        Vector2 s = WorldToScreenPoint(camera, c);
        mn = {std::min(mn.x, s.x), std::min(mn.y, s.y)};
        mx = {std::max(mx.x, s.x), std::max(mx.y, s.y)};
    }
    return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

} // namespace engine

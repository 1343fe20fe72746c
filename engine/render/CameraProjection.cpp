/*
 * Converts points between world, view, viewport and screen for one fixed camera pose. World points
 * go through the inverse rotation into view space, are divided by the half extents into 0..1
 * viewport coordinates, then scaled into the pixel rect; the other direction undoes these steps in
 * reverse. z stays the view depth throughout, and perspective differs only in multiplying the half
 * extents by it.
 */
#include "engine/render/CameraProjection.h"

#include <cmath>

namespace engine {

// The initialisers follow the member order: inverse_ is computed from the already normalised
// rotation_, so rotation_ must stay declared first. A perspective field of view of 60 degrees
// gives a half height of tan(30°), about 0.577 per unit of depth.
CameraProjection::CameraProjection(Vector3 position, Quaternion rotation, bool orthographic, float orthographicSize,
                                   float fieldOfView, float aspect, Rect pixelRect)
    : position_(position), rotation_(Quaternion::Normalize(rotation)), inverse_(Quaternion::Inverse(rotation_)),
      orthographic_(orthographic),
      halfHeight_(orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad)),
      aspect_(aspect > 0 ? aspect : 1.0f), pixelRect_(pixelRect) {}

Vector3 CameraProjection::WorldToView(Vector3 world) const { return inverse_ * (world - position_); }
Vector3 CameraProjection::ViewToWorld(Vector3 view) const { return position_ + rotation_ * view; }

Vector3 CameraProjection::WorldToViewport(Vector3 world) const {
    const Vector3 v = WorldToView(world);
    float sx = halfHeight_ * aspect_, sy = halfHeight_;
    if (!orthographic_) {
        sx *= v.z;
        sy *= v.z;
    }
    // With an orthographic half height of 5, view y = 2.5 becomes 0.5 here and 0.75 below. A zero
    // extent, as at perspective depth 0, maps to the centre.
    const float x = sx != 0 ? v.x / sx : 0.0f, y = sy != 0 ? v.y / sy : 0.0f;
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, v.z};
}

Vector3 CameraProjection::ViewportToWorld(Vector3 vp) const {
    float sx = halfHeight_ * aspect_, sy = halfHeight_;
    if (!orthographic_) {
        sx *= vp.z;
        sy *= vp.z;
    }
    return ViewToWorld({(vp.x * 2 - 1) * sx, (vp.y * 2 - 1) * sy, vp.z});
}

Vector3 CameraProjection::ViewportToScreen(Vector3 vp) const {
    return {pixelRect_.x + vp.x * pixelRect_.width, pixelRect_.y + vp.y * pixelRect_.height, vp.z};
}

Vector3 CameraProjection::ScreenToViewport(Vector3 s) const {
    // An empty pixel rect divides by 1, which keeps the result finite.
    const float w = pixelRect_.width != 0 ? pixelRect_.width : 1.0f, h = pixelRect_.height != 0 ? pixelRect_.height : 1.0f;
    return {(s.x - pixelRect_.x) / w, (s.y - pixelRect_.y) / h, s.z};
}

Vector3 CameraProjection::WorldToScreen(Vector3 world) const { return ViewportToScreen(WorldToViewport(world)); }
Vector3 CameraProjection::ScreenToWorld(Vector3 screen) const { return ViewportToWorld(ScreenToViewport(screen)); }

Vector2 CameraProjection::ToScreen(Vector3 world) const {
    if (!orthographic_) {
        // Points behind a perspective camera would mirror through it; the rasteriser drops the
        // far-flung result instead of drawing it across the screen.
        const Vector3 v = WorldToView(world);
        if (v.z < 1e-4f) return {INFINITY, INFINITY};
    }
    const Vector3 s = WorldToScreen(world);
    return {s.x, s.y};
}

Ray CameraProjection::ViewportToRay(Vector3 vp, float nearClip) const {
    if (orthographic_) return Ray(ViewportToWorld({vp.x, vp.y, nearClip}), forward());
    const Vector3 nearPoint = ViewportToWorld({vp.x, vp.y, nearClip});
    // A second point one unit deeper on the same viewport position gives the perspective
    // direction; orthographic rays all run along forward.
    const Vector3 farPoint = ViewportToWorld({vp.x, vp.y, nearClip + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

float CameraProjection::PixelsPerUnitAt(Vector3 world) const {
    // Stepping along the camera's own right axis keeps the depth equal for both points. An
    // orthographic half height of 5 at 1280x720 gives 1280 / 17.78 = 72 pixels.
    const Vector3 right = rotation_ * Vector3(1, 0, 0);
    const Vector2 a = ToScreen(world), b = ToScreen(world + right);
    return (b - a).magnitude();
}

bool CameraProjection::MayShow(const Bounds& b) const {
    if (!orthographic_) return true;
    // Only exact for cameras without roll; others are not culled.
    if (std::fabs(rotation_.x) > 1e-6f || std::fabs(rotation_.y) > 1e-6f || std::fabs(rotation_.z) > 1e-6f) return true;
    // Overlap is tested in x and y only, and bounds that just touch the edge count as visible.
    const float hw = halfHeight_ * aspect_, hh = halfHeight_;
    return b.center.x + b.extents.x >= position_.x - hw && b.center.x - b.extents.x <= position_.x + hw &&
           b.center.y + b.extents.y >= position_.y - hh && b.center.y - b.extents.y <= position_.y + hh;
}

} // namespace engine

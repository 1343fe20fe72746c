#pragma once
// A camera's mapping between world, view, viewport and screen, fixed for one render. Screen
// points are pixels from the bottom left of the whole target; z carries the distance in front of
// the camera along its forward axis.

#include "engine/core/Math.h"

namespace engine {

class CameraProjection {
public:
    CameraProjection() = default;
    CameraProjection(Vector3 position, Quaternion rotation, bool orthographic, float orthographicSize,
                     float fieldOfView, float aspect, Rect pixelRect);

    Vector3 WorldToView(Vector3 world) const;
    Vector3 ViewToWorld(Vector3 view) const;

    Vector3 WorldToViewport(Vector3 world) const;
    Vector3 ViewportToWorld(Vector3 viewport) const;
    Vector3 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToWorld(Vector3 screen) const;
    Vector3 ScreenToViewport(Vector3 screen) const;
    Vector3 ViewportToScreen(Vector3 viewport) const;
    Ray ViewportToRay(Vector3 viewport, float nearClip) const;

    // Screen x, y of a world point (the hot path of every renderer).
    Vector2 ToScreen(Vector3 world) const;

    Vector3 position() const { return position_; }
    Vector3 forward() const { return rotation_ * Vector3(0, 0, 1); }
    Rect pixelRect() const { return pixelRect_; }
    bool orthographic() const { return orthographic_; }

    // Screen pixels covered by one world unit across the view at `world`.
    float PixelsPerUnitAt(Vector3 world) const;

    // World-space rectangle an orthographic camera sees (for culling); the whole plane otherwise.
    bool MayShow(const Bounds& worldBounds) const;

private:
    Vector3 position_;
    Quaternion rotation_;
    Quaternion inverse_;
    bool orthographic_ = true;
    float halfHeight_ = 5;      // orthographic half height, or tan(fov/2) for perspective
    float aspect_ = 16.0f / 9.0f;
    Rect pixelRect_{0, 0, 1280, 720};
};

} // namespace engine

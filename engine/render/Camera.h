#pragma once
// A camera: what part of the world is drawn where. Orthographic by default (the 2D case).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    // The first enabled camera, in creation order, on an active object tagged "MainCamera".
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();

    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.0f;
    int cullingMask = -1;           // bit per layer
    Rect rect{0, 0, 1, 1};          // normalised viewport on the target

    // Width over height of the pixel rect unless set; written every frame by some games.
    float aspect() const;
    void SetAspect(float value) { aspectOverride_ = value; }
    void ResetAspect() { aspectOverride_ = 0; }

    RenderTexture* targetTexture() const { return targetTexture_.get(); }
    void SetTargetTexture(RenderTexture* texture) { targetTexture_ = texture; }

    // Size of the target (the target texture, else the screen) and this camera's part of it.
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;

    // Screen points are pixels from the bottom left; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const { return projection().WorldToScreen(world); }
    Vector3 WorldToViewportPoint(Vector3 world) const { return projection().WorldToViewport(world); }
    Vector3 ViewportToWorldPoint(Vector3 viewport) const { return projection().ViewportToWorld(viewport); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return projection().ScreenToWorld(screen); }
    Vector3 ScreenToViewportPoint(Vector3 screen) const { return projection().ScreenToViewport(screen); }
    Vector3 ViewportToScreenPoint(Vector3 viewport) const { return projection().ViewportToScreen(viewport); }
    // From the near plane through the point, along the view direction.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Draws this camera once, now, into its target texture (or the screen frame).
    void Render();

    CameraProjection projection() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<RenderTexture> targetTexture_;
    float aspectOverride_ = 0;
    bool listed_ = false;
};

} // namespace engine

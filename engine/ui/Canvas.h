#pragma once
// A canvas: the root of a UI tree and how it maps to the screen.
//
// Screen-space overlay canvases cover the screen: their rectangle is the screen divided by the
// scale factor, and one canvas unit × scale factor is one pixel, so UI world positions are
// screen pixels. Screen-space camera canvases fill their camera's view at `planeDistance`
// (without a camera they act as overlays). World-space canvases are placed by their own
// transform and seen through their camera (or the main camera).
//
// Canvases draw over the world in sorting order (camera and world canvases first, then
// overlays); a nested canvas with `overrideSorting` draws as a canvas of its own.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    Canvas() = default;
    Canvas(const Canvas& other) = default;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false; // nested canvases only
    float planeDistance = 100.0f;
    float referencePixelsPerUnit = 100.0f;

    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);

    // Canvas units to screen pixels; the canvas scaler writes it on root screen-space canvases.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float value);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose sorting applies to this one: itself when root or override-sorted.
    const Canvas* sortingCanvas() const;
    // Camera through which pointer positions map onto the canvas; null for overlays.
    Camera* eventCamera() const;
    // This canvas and every canvas above it are enabled, on an active object.
    bool visible() const;
    // Overlays draw, and are hit, above camera and world canvases.
    bool isOverlay() const;
    RectTransform* rectTransform() const;

    // Sizes root canvases to the screen and lays out every visible canvas in full now (the
    // frame itself lays out only what was marked).
    static void ForceUpdateCanvases();
    // Sizes root canvases to the screen (and their scalers' factors) only.
    static void UpdateRootCanvases();
    // Enabled canvases on active objects that draw on their own (roots and override-sorted
    // nested ones), in draw order.
    static std::vector<Canvas*> DrawOrder();

    // Places a root screen-space canvas over the screen (or its camera's view).
    void UpdateRootRect();

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Camera> worldCamera_;
    float scaleFactor_ = 1.0f;
};

} // namespace engine

#pragma once
// The ui module's frame work: pointer events (phase 6), cross-fades (with the tweens), layouts
// and scroll views after LateUpdate, and drawing the canvases as the render system's screen
// overlay. With the 2D physics module it also gives physics the main camera's screen ray for
// the collider press callbacks. Canvases, event systems and scroll views add it to the runtime when they are
// enabled; tests may add it themselves.

#include <memory>

#include "engine/core/System.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

class UiSystem : public System {
public:
    UiSystem();
    ~UiSystem() override;

    // The ui system of the current runtime, added when missing; null without a runtime.
    static UiSystem* Ensure();

    void OnFrameBegin() override;
    void OnPointerEvents() override;
    void OnTweens() override;
    void OnAfterLateUpdate() override;
    void OnShutdown() override;

private:
    void AttachOverlay();
    void DetachOverlay();

    GraphicRaycaster graphicRaycaster_;
    std::unique_ptr<PointerRaycaster> physicsRaycaster_;
    UiRenderer renderer_;
    RenderSystem* overlayHost_ = nullptr;
};

} // namespace engine

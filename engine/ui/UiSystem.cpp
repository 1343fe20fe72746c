#include "engine/ui/UiSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#if ENGINE_UI_HAS_PHYSICS2D
#include "engine/physics/MouseColliderEvents.h"
#include "engine/render/RenderTexture.h" // Camera.h needs it complete
#include "engine/render/Camera.h"
#include "engine/ui/Physics2DRaycaster.h"
#endif

namespace engine {

UiSystem::UiSystem() {
    EventSystem::RegisterRaycaster(&graphicRaycaster_);
#if ENGINE_UI_HAS_PHYSICS2D
    physicsRaycaster_ = std::make_unique<Physics2DRaycaster>();
    EventSystem::RegisterRaycaster(physicsRaycaster_.get());
    MouseColliderEvents::SetScreenRay([](Vector2 screen, Ray& ray) {
        Camera* camera = Camera::main();
        if (!camera) return false;
        ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
        return true;
    });
#endif
}

UiSystem::~UiSystem() {
    // The render system may already be gone; OnShutdown detached the overlay.
    EventSystem::UnregisterRaycaster(&graphicRaycaster_);
    if (physicsRaycaster_) EventSystem::UnregisterRaycaster(physicsRaycaster_.get());
}

UiSystem* UiSystem::Ensure() {
    Runtime* rt = Runtime::current();
    if (!rt || rt->isShutDown()) return nullptr;
    if (UiSystem* s = rt->GetSystem<UiSystem>()) return s;
    return rt->AddSystem(std::make_unique<UiSystem>());
}

void UiSystem::AttachOverlay() {
    RenderSystem* host = RenderSystem::current();
    if (host == overlayHost_) return;
    DetachOverlay();
    if (host) host->AddOverlay(&renderer_);
    overlayHost_ = host;
}

void UiSystem::DetachOverlay() {
    // Only while the host is still the current runtime's render system (it may be gone).
    if (overlayHost_ && RenderSystem::current() == overlayHost_) overlayHost_->RemoveOverlay(&renderer_);
    overlayHost_ = nullptr;
}

void UiSystem::OnFrameBegin() { AttachOverlay(); }

void UiSystem::OnPointerEvents() {
    // Screen size as it is now, and layouts marked since the late pass, so pointers hit what
    // will be drawn.
    Canvas::UpdateRootCanvases();
    LayoutRebuilder::RebuildMarked();
    if (EventSystem* es = EventSystem::current(); es && es->isActiveAndEnabled()) es->Process();
}

void UiSystem::OnTweens() { Graphic::AdvanceFades(Time::deltaTime(), Time::unscaledDeltaTime()); }

void UiSystem::OnAfterLateUpdate() {
    Canvas::UpdateRootCanvases();
    LayoutRebuilder::RebuildMarked();
    ScrollRect::StepAll();
    AttachOverlay();
}

void UiSystem::OnShutdown() { DetachOverlay(); }

} // namespace engine

/*
 * Sets up animation and rendering on a runtime, and can be called again to swap the backend
 * without adding either system twice.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine {

RenderSystem* InstallRenderModule(Runtime& runtime, std::unique_ptr<RenderBackend> backend) {
    // A null backend means headless output at the current Screen size.
    if (!backend) backend = std::make_unique<HeadlessBackend>(Screen::width(), Screen::height());
    if (!runtime.GetSystem<AnimationSystem>()) runtime.AddSystem(std::make_unique<AnimationSystem>());
    if (RenderSystem* existing = runtime.GetSystem<RenderSystem>()) {
        existing->SetBackend(std::move(backend));
        return existing;
    }
    return runtime.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
}

} // namespace engine

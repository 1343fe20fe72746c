#pragma once
// Installs the render module into a runtime: the render system with the given backend (headless
// when none) and the animation system.

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class Runtime;
class RenderSystem;

RenderSystem* InstallRenderModule(Runtime& runtime, std::unique_ptr<RenderBackend> backend = nullptr);

} // namespace engine

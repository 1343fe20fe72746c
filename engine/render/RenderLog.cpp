/*
 * Forwards the render module's errors and warnings unchanged to the engine's Debug log.
 */
#include "engine/render/RenderLog.h"

#include "engine/core/Debug.h"

namespace engine::render_detail {

void LogError(const std::string& message) { Debug::LogError(message); }
void LogWarning(const std::string& message) { Debug::LogWarning(message); }

} // namespace engine::render_detail

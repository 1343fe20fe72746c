#pragma once
// One place through which the render module reports problems to the engine log.

#include <string>

namespace engine::render_detail {

void LogError(const std::string& message);
void LogWarning(const std::string& message);

} // namespace engine::render_detail

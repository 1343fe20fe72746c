#include "content/games/shapes/ShapesExtensions.h"

namespace playroom::content::shapes_content {

std::shared_ptr<Game::Shapes::KernelServices> MakeKernelServices() { return std::make_shared<Game::Shapes::KernelServices>(); }

void AddExtraForms() {}

void RegisterExtraScenes(const std::string& /*label*/) {}

} // namespace playroom::content::shapes_content

#pragma once
// What the endless game, the statistics and the other screens add to the shapes game's content:
// the kernel's extra services, their screens' templates and their scenes.

#include <memory>
#include <string>

#include "src/shapes/kernel/KernelServices.h"

namespace playroom::content::shapes_content {

std::shared_ptr<Game::Shapes::KernelServices> MakeKernelServices();
void AddExtraForms();
void RegisterExtraScenes(const std::string& label);

} // namespace playroom::content::shapes_content

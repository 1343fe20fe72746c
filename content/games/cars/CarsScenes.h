#pragma once
// The cars game's scenes: the start screen, and per garage its car list, garage and track.

#include <string>

namespace playroom::content::cars_content {

void RegisterScenes(const std::string& startScene);

} // namespace playroom::content::cars_content

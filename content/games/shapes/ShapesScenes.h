#pragma once
// The shapes game's scenes: the start scene with the kernel, the main menu and the level games.

#include <string>

namespace playroom::content::shapes_content {

void BuildStart();
void BuildMainMenu();
void BuildMainGame();

} // namespace playroom::content::shapes_content

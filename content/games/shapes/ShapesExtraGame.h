#pragma once
// The endless game's scene: holes in a row, shapes falling from above onto the floor that loses
// them, and the settings that make it harder as shapes are spawned.

#include "src/shapes/extragame/ExtraGameSettings.h"

namespace playroom::content::shapes_content {

Game::Shapes::Settings::ExtraGameColors* ExtraGameColors();
Game::Shapes::Settings::ExtraGameForms* ExtraGameForms();
Game::Shapes::Settings::ExtraGameEvolution* ExtraGameEvolution();
void BuildExtraGame();

} // namespace playroom::content::shapes_content

#pragma once
// The shapes game's screens and popups beyond the level game: the full main menu, the endless
// game's screen, the parental gate, settings and languages, both game menus, rating, exit,
// agreement, connection and the privacy and terms screens.

#include "engine/core/GameObject.h"

namespace playroom::content::shapes_content {

// Adds every template to the form settings (the main menu replaces the plain one).
void AddScreenForms();

engine::GameObject* FullMainMenuTemplate();
engine::GameObject* ExtraGameScreenTemplate();

} // namespace playroom::content::shapes_content

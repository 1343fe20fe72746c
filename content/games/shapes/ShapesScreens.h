#pragma once
// The shapes game's screens and popups: the full main menu, the level game's and the endless
// game's screens, the parental gate, settings and languages, both game menus, rating, exit,
// agreement, connection and the privacy and terms screens.

#include "engine/core/GameObject.h"

namespace playroom::content::shapes_content {

// Adds every template to the form settings (the main menu and the level screen replace the
// plain ones).
void AddScreenForms();

engine::GameObject* FullMainMenuTemplate();
engine::GameObject* ExtraGameScreenTemplate();

} // namespace playroom::content::shapes_content

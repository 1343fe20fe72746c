#pragma once
// The stand-in for a game that is not built yet: its first scene shows the game's background,
// icon and name over its colour, "coming soon", a home button back to the menu, and its jingle.

#include "content/catalogue/GameCatalogue.h"

namespace playroom::content {

// Registers `game`'s first scene, under its label, as the placeholder scene.
void RegisterPlaceholderGame(const games::GameEntry& game);

} // namespace playroom::content

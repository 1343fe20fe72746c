#pragma once
// The robot game's content: the scenes and assets registered under its label.

#include "content/catalogue/GameCatalogue.h"

namespace playroom::content {

// Registers the game's scenes, `game` being its catalogue entry (label, first scene, colours).
// Its first scene is the small-games hub, opened on this game.
void RegisterRobotContent(const games::GameEntry& game);

} // namespace playroom::content

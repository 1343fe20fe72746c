#include "content/games/coloring/ColoringContent.h"

#include "content/kit/PlaceholderGame.h"

namespace playroom::content {

void RegisterColoringContent(const games::GameEntry& game) { RegisterPlaceholderGame(game); }

} // namespace playroom::content

#include "content/games/shapes/ShapesContent.h"

#include "content/kit/PlaceholderGame.h"

namespace playroom::content {

void RegisterShapesContent(const games::GameEntry& game) { RegisterPlaceholderGame(game); }

} // namespace playroom::content

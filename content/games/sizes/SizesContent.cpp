#include "content/games/sizes/SizesContent.h"

#include "content/kit/PlaceholderGame.h"

namespace playroom::content {

void RegisterSizesContent(const games::GameEntry& game) { RegisterPlaceholderGame(game); }

} // namespace playroom::content

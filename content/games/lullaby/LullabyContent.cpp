#include "content/games/lullaby/LullabyContent.h"

#include "content/kit/PlaceholderGame.h"

namespace playroom::content {

void RegisterLullabyContent(const games::GameEntry& game) { RegisterPlaceholderGame(game); }

} // namespace playroom::content

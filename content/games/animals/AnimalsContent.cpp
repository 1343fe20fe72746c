#include "content/games/animals/AnimalsContent.h"

#include "content/kit/PlaceholderGame.h"

namespace playroom::content {

void RegisterAnimalsContent(const games::GameEntry& game) { RegisterPlaceholderGame(game); }

} // namespace playroom::content

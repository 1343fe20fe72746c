#include "content/games/transport/TransportContent.h"

#include "content/kit/PlaceholderGame.h"

namespace playroom::content {

void RegisterTransportContent(const games::GameEntry& game) { RegisterPlaceholderGame(game); }

} // namespace playroom::content

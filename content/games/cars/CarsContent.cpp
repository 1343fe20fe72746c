#include "content/games/cars/CarsContent.h"

#include "content/kit/PlaceholderGame.h"

namespace playroom::content {

void RegisterCarsContent(const games::GameEntry& game) { RegisterPlaceholderGame(game); }

} // namespace playroom::content

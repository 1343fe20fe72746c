#include "content/games/robot/RobotContent.h"

#include "content/kit/PlaceholderGame.h"

namespace playroom::content {

void RegisterRobotContent(const games::GameEntry& game) { RegisterPlaceholderGame(game); }

} // namespace playroom::content

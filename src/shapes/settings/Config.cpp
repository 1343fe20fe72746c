#include "src/shapes/settings/Config.h"

#include "src/appstate/AppSettings.h"

namespace Game::Shapes::Settings {

Config Config::ForLevelServer(std::string theServer) {
    while (!theServer.empty() && theServer.back() == '/') theServer.pop_back();
    Config config;
    config.ColorGameUrl = theServer + "/shapes/colors.xml";
    config.SizeGameUrl = theServer + "/shapes/sizes.xml";
    config.NameGameUrl = theServer + "/shapes/names.xml";
    return config;
}

Config Config::FromAppSettings() {
    return ForLevelServer(AppSettings::GetString("shapes_level_server", kDefaultLevelServer));
}

} // namespace Game::Shapes::Settings

#pragma once
// The shapes game's settings. The level server's address comes from the app's settings file
// ("shapes_level_server"); only the paths of the level files are fixed.

#include <string>

namespace Game::Shapes::Settings {

struct Config {
    static constexpr const char* kDefaultLevelServer = "https://levels.playroom.example";

    bool DownloadLevels = true;
    std::string ColorGameUrl;
    std::string SizeGameUrl;
    std::string NameGameUrl;

    // The three level addresses on the given server (a trailing "/" is dropped).
    static Config ForLevelServer(std::string theServer);
    // The server named in the app's settings, else the default.
    static Config FromAppSettings();
};

} // namespace Game::Shapes::Settings

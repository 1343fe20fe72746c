#pragma once
// The shapes game's settings. The level server's address comes from the app's settings file
// ("shapes_level_server"); only the paths of the level files are fixed. The links are the app's
// own settings ("site_url", "support_email", "store_url").

#include <string>

namespace Game::Shapes::Settings {

struct Config {
    static constexpr const char* kDefaultLevelServer = "https://levels.playroom.example";

    std::string CompanyUrl;
    std::string PrivacyPolicyUrl;
    std::string TermOfUseUrl;
    std::string SupportMail;
    std::string AndroidStoreUrl;
    std::string IosStoreUrl;

    bool DownloadLevels = true;
    std::string ColorGameUrl;
    std::string SizeGameUrl;
    std::string NameGameUrl;

    // The three level addresses on the given server (a trailing "/" is dropped).
    static Config ForLevelServer(std::string theServer);
    // The server and links named in the app's settings, else the defaults.
    static Config FromAppSettings();
};

} // namespace Game::Shapes::Settings

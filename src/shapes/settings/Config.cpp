/*
 * Builds the level file addresses and the app's links from a server name and the app's settings.
 * FromAppSettings starts from ForLevelServer's result and adds the links, so the level paths are
 * set in one place.
 */
#include "src/shapes/settings/Config.h"

#include "engine/core/Application.h"
#include "src/appstate/AppSettings.h"

namespace Game::Shapes::Settings {

// All trailing slashes go, so "host//" gives "host/shapes/colors.xml".
Config Config::ForLevelServer(std::string theServer) {
    while (!theServer.empty() && theServer.back() == '/') theServer.pop_back();
    Config config;
    config.ColorGameUrl = theServer + "/shapes/colors.xml";
    config.SizeGameUrl = theServer + "/shapes/sizes.xml";
    config.NameGameUrl = theServer + "/shapes/names.xml";
    return config;
}

Config Config::FromAppSettings() {
    Config config = ForLevelServer(AppSettings::GetString("shapes_level_server", kDefaultLevelServer));
    // Trimmed like the server, so the paths added below follow a single slash.
    std::string site = AppSettings::GetString("site_url", "https://playroom.example");
    while (!site.empty() && site.back() == '/') site.pop_back();
    config.CompanyUrl = site;
    config.PrivacyPolicyUrl = site + "/privacy";
    config.TermOfUseUrl = site + "/terms";
    config.SupportMail = AppSettings::GetString("support_email", "support@playroom.example");
    config.AndroidStoreUrl =
        AppSettings::GetString("store_url", "market://details?id=" + engine::Application::identifier());
    // Both platforms share "store_url"; setting it changes the two together.
    config.IosStoreUrl = config.AndroidStoreUrl;
    return config;
}

} // namespace Game::Shapes::Settings

/*
 * Reads each address from the settings, with a default for a missing one.
 */
#include "src/shell/popups/ShellLinks.h"

#include "engine/core/Application.h"
#include "src/appstate/AppSettings.h"

std::string ShellLinks::siteUrl() {
    // Page appends paths that begin with "/", so "site//" and "/terms.html" must join as
    // "site/terms.html".
    std::string url = AppSettings::GetString("site_url", "https://playroom.example");
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

std::string ShellLinks::supportEmail() { return AppSettings::GetString("support_email", "support@playroom.example"); }

std::string ShellLinks::storeUrl() {
    return AppSettings::GetString("store_url", "market://details?id=" + engine::Application::identifier());
}

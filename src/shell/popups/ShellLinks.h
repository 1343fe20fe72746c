#pragma once
// Addresses the shell opens outside the app, from the app's settings file:
//   {"site_url": "https://...", "support_email": "...", "store_url": "market://details?id=..."}
// The web pages are the site's fixed paths.

#include <string>

class ShellLinks {
public:
    static std::string siteUrl();      // without a trailing "/"
    static std::string supportEmail();
    static std::string storeUrl();     // default: the store page of this app's identifier
    static std::string Page(const std::string& path) { return siteUrl() + path; }
};

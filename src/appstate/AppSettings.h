#pragma once
// Settings that must not live in the source or the content: server addresses and service keys.
// Read from "settings.json" in the app's data folder on first use:
//
//   {"analytics_url": "https://analytics.example.com/api/",  // joined with "events", "device_groups"
//    "amplitude_api_key": "...",                              // never logged
//    "analytics_request_timeout": 60,                         // seconds per upload request
//    "allow_plain_http": false}                               // development: http beyond loopback
//
// A missing file or key gives the default; a malformed file is logged and gives the defaults.

#include <string>

#include "engine/text/Json.h"

class AppSettings {
public:
    static std::string analyticsUrl();
    static std::string amplitudeApiKey();
    static double analyticsRequestTimeout();
    static bool allowPlainHttp();

    // Any other key of the file, for the subsystems that keep their settings there.
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});

    // Reads the file again after it changed (each runtime reads it on first use).
    static void Reload();
    static std::string path();

private:
    static const engine::JsonValue& Values();
};

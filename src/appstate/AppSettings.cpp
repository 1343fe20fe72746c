/*
 * Loads the settings file into a cache kept per runtime and answers typed lookups from it. Each
 * lookup goes through Values(), which runs Reload() while the cache is empty. The JSON type is
 * checked before a value is used, so an entry of the wrong type gives the default just like a
 * missing one. Reload() also hands the plain-http switch on to UrlPolicy.
 */
#include "src/appstate/AppSettings.h"

#include <filesystem>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/ModuleState.h"
#include "engine/net/UrlPolicy.h"

namespace {
// Each runtime reads the settings of its own data folder on first use.
struct SettingsCache {
    // Empty means not read yet. A missing or malformed file leaves an empty JSON object here
    // instead, so it is not read again at each lookup.
    std::optional<engine::JsonValue> values;
};

std::optional<engine::JsonValue>& Cache() { return engine::ModuleState<SettingsCache>::Get().values; }
} // namespace

std::string AppSettings::path() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / "settings.json").string();
}

void AppSettings::Reload() {
    engine::JsonValue values = engine::JsonValue::object();
    const std::string file = path();
    if (engine::File::Exists(file)) {
        try {
            auto parsed = engine::Json::Parse(engine::File::ReadAllText(file), "settings " + file);
            if (parsed && parsed->is_object()) values = std::move(*parsed);
            else engine::Debug::LogWarning("settings " + file + ": not an object of settings, using defaults");
        } catch (const engine::IoError& e) {
            engine::Debug::LogWarning(std::string("settings: ") + e.what());
        }
    }
    // Must be filled before the next line: allowPlainHttp() reads through Values(), which would
    // call Reload() again without end while the cache is empty.
    Cache() = std::move(values);
    engine::UrlPolicy::SetAllowPlainHttp(allowPlainHttp());
}

const engine::JsonValue& AppSettings::Values() {
    if (!Cache()) Reload();
    return *Cache();
}

std::string AppSettings::GetString(const std::string& key, const std::string& defaultValue) {
    const auto& values = Values();
    auto found = values.find(key);
    return found != values.end() && found->is_string() ? found->get<std::string>() : defaultValue;
}

std::string AppSettings::analyticsUrl() { return GetString("analytics_url"); }
std::string AppSettings::amplitudeApiKey() { return GetString("amplitude_api_key"); }

double AppSettings::analyticsRequestTimeout() {
    const auto& values = Values();
    auto found = values.find("analytics_request_timeout");
    // Zero, negative and non-numeric entries fall back to 60; 0.5 is taken as it is.
    return found != values.end() && found->is_number() && found->get<double>() > 0 ? found->get<double>() : 60.0;
}

bool AppSettings::allowPlainHttp() {
    const auto& values = Values();
    auto found = values.find("allow_plain_http");
    return found != values.end() && found->is_boolean() && found->get<bool>();
}

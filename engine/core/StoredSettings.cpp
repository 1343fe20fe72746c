/*
 * Keeps settings as text in a map inside the runtime and mirrors them to a file in the persistent
 * data folder. The file is read on first access, and setters and deletes then change the map and
 * mark it dirty. Changes reach the disk when SaveSettings runs with that mark set. Numbers share
 * the same text entries, so a getter of another type can read a key as long as its text parses.
 */
#include "engine/core/StoredSettings.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace {
constexpr const char* kFileName = "settings.txt";

// One "key=value" per line; backslash escapes keep keys and values on one line.
std::string Escape(std::string_view s, bool key) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        // Keys hide their '=' because the reader splits at the first one on the line. Key a=b with
        // value c=d becomes a\eb=c=d and splits back correctly.
        case '=':
            if (key) {
                out += "\\e";
                break;
            }
            [[fallthrough]];
        default: out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the end has nothing to escape and stays. An unknown escape loses its
        // backslash, so \x reads as x.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char n = s[++i];
        out += n == 'n' ? '\n' : n == 'r' ? '\r' : n == 'e' ? '=' : n;
    }
    return out;
}

std::filesystem::path SettingsPath() { return std::filesystem::path(Application::persistentDataPath()) / kFileName; }
} // namespace

void Runtime::Impl::LoadSettings() {
    if (settingsLoaded) return;
    // Set before the read, so a missing file or a failed read is not tried again on each access.
    settingsLoaded = true;
    const auto path = SettingsPath();
    if (!File::Exists(path)) return;
    try {
        std::istringstream in(File::ReadAllText(path));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            auto eq = line.find('=');
            if (eq == std::string::npos) continue; // a damaged line loses only itself
            settings[Unescape(line.substr(0, eq))] = Unescape(line.substr(eq + 1));
        }
    } catch (const std::exception& e) {
        Debug::LogError(Format("stored settings could not be read: {0}", e.what()));
    }
}

void Runtime::Impl::SaveSettings() {
    if (!settingsDirty) return;
    std::string text;
    for (const auto& [k, v] : settings) text += Escape(k, true) + "=" + Escape(v, false) + "\n";
    try {
        Directory::Create(Application::persistentDataPath());
        File::WriteAtomic(SettingsPath(), text);
        // Cleared only once the write has returned; after a failure the changes stay pending for
        // the next SaveSettings.
        settingsDirty = false;
    } catch (const std::exception& e) {
        Debug::LogError(Format("stored settings could not be saved: {0}", e.what()));
    }
}

namespace {
// Every public call comes through here first, so a set or delete lands on top of the stored
// entries and no later load can overwrite it.
Runtime::Impl& Loaded() {
    Runtime::Impl& rt = Rt();
    rt.LoadSettings();
    return rt;
}
} // namespace

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    Runtime::Impl& rt = Loaded();
    rt.settings[std::string(key)] = std::string(value);
    rt.settingsDirty = true;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    Runtime::Impl& rt = Loaded();
    auto it = rt.settings.find(key);
    return it == rt.settings.end() ? std::string(defaultValue) : it->second;
}

void StoredSettings::SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
    Runtime::Impl& rt = Loaded();
    auto it = rt.settings.find(key);
    if (it == rt.settings.end()) return defaultValue;
    int v = 0;
    auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    // The whole text must be consumed: 12 gives 12, while 3.5, 12px or a number outside the range
    // of int gives the default.
    return ec == std::errc() && p == it->second.data() + it->second.size() ? v : defaultValue;
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    char buf[32];
    // Nine significant digits tell any two floats apart; 0.1f is stored as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    SetString(key, buf);
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) {
    Runtime::Impl& rt = Loaded();
    auto it = rt.settings.find(key);
    if (it == rt.settings.end()) return defaultValue;
    float v = 0;
    auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return ec == std::errc() && p == it->second.data() + it->second.size() ? v : defaultValue;
}

bool StoredSettings::HasKey(std::string_view key) { return Loaded().settings.contains(key); }

void StoredSettings::DeleteKey(std::string_view key) {
    Runtime::Impl& rt = Loaded();
    // Deleting an absent key leaves the dirty mark alone, so it causes no write.
    if (auto it = rt.settings.find(key); it != rt.settings.end()) {
        rt.settings.erase(it);
        rt.settingsDirty = true;
    }
}

void StoredSettings::DeleteAll() {
    Runtime::Impl& rt = Loaded();
    rt.settings.clear();
    rt.settingsDirty = true;
}

void StoredSettings::Save() { Loaded().SaveSettings(); }

} // namespace engine

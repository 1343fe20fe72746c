#pragma once
// Small persistent key/value store in the data folder ("settings.txt"), written atomically.
// Values are kept as text; typed getters parse and fall back to the default.

#include <string>
#include <string_view>

namespace engine {

class StoredSettings {
public:
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes pending changes; also done at quit and when the runtime shuts down.
    static void Save();
};

} // namespace engine

#pragma once
// The device's country as an English short name for the main properties of usage events. On Android the
// maker's country-helper plug-in reports an ISO 3166-1 alpha-2 code; other platforms have no plug-in and
// the country is the empty text.

#include <string>
#include <unordered_map>

class CountryName {
public:
    // The plug-in's Android class.
    static constexpr const char* pluginName = "com.vaduvuviv.android.countryhelper";

    // The name for the plug-in's code; "" when there is no plug-in, no code or a code not in the table.
    // Errors of the plug-in reach the caller unchanged.
    static std::string GetCountry();

    // Upper-case code -> name, 249 entries, and the reverse (which nothing reads).
    static const std::unordered_map<std::string, std::string>& codeToName();
    static const std::unordered_map<std::string, std::string>& nameToCode();

    // The table's name for a code, "" when absent (codes are case-sensitive).
    static std::string NameForCode(const std::string& code);
};

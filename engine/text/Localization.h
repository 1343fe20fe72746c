#pragma once
// Localized terms by key and the current language, from a table file in the content:
//
//   {"languages": [{"code": "en", "name": "English"}, {"code": "ru", "name": "Russian"}],
//    "terms": {"days_1": {"en": "{0} day", "ru": "{0} день"}, ...}}
//
// The first language of the table is current until another is chosen. The table belongs to the
// current runtime: a new runtime starts with none. Main thread only.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Status.h"

namespace engine {

class Localization {
public:
    // Replaces the table. A failure (logged, table unchanged) when the file is missing or malformed.
    static Status LoadTable(const std::filesystem::path& file);
    static Status LoadTableText(const std::string& json);
    static void Clear();

    static std::string currentLanguageCode();
    static std::string currentLanguage(); // name

    // Matching options: `ignoreCase` ("EN" finds "en"), `allowRegion` ("en-US" finds "en"),
    // `allowGeneric` ("en" finds "en-GB"). Returns the table's code, or "" when none matches.
    static std::string FindLanguage(const std::string& code, bool ignoreCase, bool allowRegion, bool allowGeneric);
    static bool HasLanguage(const std::string& code, bool ignoreCase, bool allowRegion, bool allowGeneric) {
        return !FindLanguage(code, ignoreCase, allowRegion, allowGeneric).empty();
    }
    // Makes the language current when the table has it (code or name); raises the change
    // event when the current language changed. Returns whether the table has it.
    static bool SetLanguage(const std::string& codeOrName);

    // The term's text in the current language; "" when missing (callers fall back to the term).
    static std::string GetTerm(const std::string& term);
    // Every term asked for through GetTerm in this runtime, found or not, sorted: what the
    // content needs of the table.
    static std::vector<std::string> AskedTerms();
    // Online update of the table: the table here is local, so it does nothing.
    static void ForceUpdateOnline() {}

    static Event<>& languageChanged();
};

} // namespace engine

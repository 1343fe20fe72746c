/*
 * Holds a table of translated terms and looks them up in the current language. Loading builds a
 * complete table and swaps it in; FindLanguage resolves a requested code or name to a table code,
 * SetLanguage turns that into an index, and GetTerm reads through it. The table, the change event
 * and the set of requested terms share one per-runtime state, but loading and clearing replace
 * only the table, so subscribers and requested terms survive both.
 */
#include "engine/text/Localization.h"

#include <algorithm>
#include <set>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/ModuleState.h"
#include "engine/text/Json.h"

namespace engine {

namespace {
struct Language {
    std::string code;
    std::string name;
};

struct Table {
    std::vector<Language> languages;
    std::map<std::string, std::map<std::string, std::string>> terms; // term -> code -> text
    // Index into languages; it may be out of range only when the list is empty, which the getters
    // check for.
    size_t current = 0;
};

// The table and the change event belong to the current runtime.
struct LocalizationState {
    Table table;
    Event<> languageChanged;
    std::set<std::string> asked;
};

Table& State() { return ModuleState<LocalizationState>::Get().table; }

std::string Lower(std::string s) {
    // Taking unsigned char matters because std::tolower is undefined for negative values, which
    // UTF-8 bytes can be as plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Gives "en" for "en-US" and "pt" for "pt_BR"; a code without a separator comes back whole.
std::string BaseOf(const std::string& code) { return code.substr(0, code.find_first_of("-_")); }
} // namespace

Status Localization::LoadTableText(const std::string& text) {
    auto json = Json::Parse(text, "localization table");
    // The object test must come first, as indexing an array or a number by key throws.
    if (!json || !json->is_object() || !(*json)["languages"].is_array()) {
        Debug::LogWarning("localization table: not a table of languages and terms");
        return Status::Error("not a table of languages and terms");
    }
    Table table;
    for (const auto& lang : (*json)["languages"]) {
        if (!lang.is_object() || !lang["code"].is_string()) continue;
        // A language without a name uses its code as the name.
        table.languages.push_back({lang["code"].get<std::string>(), lang.value("name", lang["code"].get<std::string>())});
    }
    if (auto terms = json->find("terms"); terms != json->end() && terms->is_object()) {
        for (const auto& [term, texts] : terms->items()) {
            if (!texts.is_object()) continue;
            for (const auto& [code, value] : texts.items())
                if (value.is_string()) table.terms[term][code] = value.get<std::string>();
        }
    }
    // Replacing the state last keeps the old table intact through the failure returns above. The
    // new table starts at its first language, and languageChanged is not raised.
    State() = std::move(table);
    return Status::Ok();
}

Status Localization::LoadTable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogWarning("localization table: cannot read " + file.string());
        return Status::Error("cannot read " + file.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    // An empty file ends up here as empty text, which is refused as malformed.
    return LoadTableText(text.str());
}

void Localization::Clear() { State() = {}; }

std::string Localization::currentLanguageCode() {
    const Table& t = State();
    return t.current < t.languages.size() ? t.languages[t.current].code : std::string();
}

std::string Localization::currentLanguage() {
    const Table& t = State();
    return t.current < t.languages.size() ? t.languages[t.current].name : std::string();
}

std::string Localization::FindLanguage(const std::string& code, bool ignoreCase, bool allowRegion, bool allowGeneric) {
    auto norm = [&](const std::string& s) { return ignoreCase ? Lower(s) : s; };
    const std::string wanted = norm(code);
    const auto& langs = State().languages;
    // Each pass scans the whole table before a looser one starts, so an exact match wins wherever
    // it stands; within a pass the first entry wins. The looser passes do not link two regions:
    // "en-US" does not find "en-GB".
    for (const auto& l : langs)
        if (norm(l.code) == wanted || norm(l.name) == wanted) return l.code;
    if (allowRegion)
        for (const auto& l : langs)
            if (norm(l.code) == BaseOf(wanted)) return l.code;
    if (allowGeneric)
        for (const auto& l : langs)
            if (BaseOf(norm(l.code)) == wanted) return l.code;
    return {};
}

bool Localization::SetLanguage(const std::string& codeOrName) {
    Table& t = State();
    const std::string code = FindLanguage(codeOrName, true, true, true);
    if (code.empty()) return false;
    for (size_t i = 0; i < t.languages.size(); ++i) {
        if (t.languages[i].code != code) continue;
        if (i != t.current) {
            // The index changes before the event is raised, so handlers already read the new
            // language. Choosing the current language again raises nothing but still returns true.
            t.current = i;
            languageChanged().Raise();
        }
        break;
    }
    return true;
}

std::string Localization::GetTerm(const std::string& term) {
    // Recorded before the lookup so that missing terms are listed too.
    ModuleState<LocalizationState>::Get().asked.insert(term);
    const Table& t = State();
    auto found = t.terms.find(term);
    if (found == t.terms.end()) return {};
    // A term that lacks the current language gives "", with no fallback to another language.
    auto text = found->second.find(currentLanguageCode());
    return text == found->second.end() ? std::string() : text->second;
}

std::vector<std::string> Localization::AskedTerms() {
    const auto& asked = ModuleState<LocalizationState>::Get().asked;
    return {asked.begin(), asked.end()};
}

Event<>& Localization::languageChanged() { return ModuleState<LocalizationState>::Get().languageChanged; }

} // namespace engine

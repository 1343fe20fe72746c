#pragma once
// A plain text table of localized terms: a tab-separated file whose header names the id column
// and one column per language; the loaded language's texts are looked up by id, letter case
// ignored. Missing ids read as "{id}" so untranslated texts show.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Event.h"
#include "src/framework/storage/TextIO.h"

namespace Game::Shapes::Engine::Localization {

class Localization {
public:
    using EventHandler = std::function<void(Localization*)>;
    static constexpr char Separator = '\t';

    const std::string& Path() const { return mPath; }
    void SetPath(std::string thePath) { mPath = std::move(thePath); }
    const std::string& Language() const { return mLanguage; }
    // Nothing for an empty value, the current language (letter case ignored) or a failed load.
    void SetLanguage(const std::string& theLanguage);

    // Adding a callback with the same owner and member twice keeps one.
    engine::Event<Localization*>& LanguageChanged() { return mLanguageChanged; }

    // Clears, then reads the file at Path (through the data file places).
    bool Load(const std::string& theLanguage);
    bool Load(Storage::TextReader& theReader, const std::string& theLanguage);

    std::string Get(std::string_view theTextId) const;
    std::string operator[](std::string_view theTextId) const { return Get(theTextId); }
    bool TryGetText(std::string_view theTextId, std::string& theText) const;
    bool Contains(std::string_view theTextId) const;
    int Count() const { return static_cast<int>(mItems.size()); }
    void Clear() { mItems.clear(); }

    // Line parsers of the reading steps.
    static bool TryGetId(std::string_view theLine, std::string& theId);
    static bool TryGetText(std::string_view theLine, int theColumn, std::string& theText);

private:
    std::string mLanguage;
    std::string mPath;
    std::unordered_map<std::string, std::string> mItems;
    engine::Event<Localization*> mLanguageChanged;
};

} // namespace Game::Shapes::Engine::Localization

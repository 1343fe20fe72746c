/*
 * Loads one language's column from a tab-separated table and answers lookups from it. SetLanguage
 * starts a load by path, which opens the file and hands a text reader to the second Load; that
 * finds the language's column in the header, then stores one text per row. Ids are case-folded
 * both when stored and when looked up, so the two sides must keep using the same folding.
 */
#include "src/framework/localization/Localization.h"

#include "engine/text/CaseFold.h"
#include "src/framework/core/EnumNames.h"
#include "src/framework/io/FileEx.h"

namespace Game::Shapes::Engine::Localization {

namespace {

std::string_view TrimStart(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\v' || s.front() == '\f')) s.remove_prefix(1);
    return s;
}

// Turns each exact, lower-case "<br>" into one newline: "a<br>b" becomes three characters. Other
// spellings stay as they are.
std::string ReplaceBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 4, "<br>") == 0) {
            out.push_back('\n');
            i += 4;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

} // namespace

void Localization::SetLanguage(const std::string& theLanguage) {
    if (theLanguage.empty() || engine::text::FoldCase(theLanguage) == engine::text::FoldCase(mLanguage)) return;
    if (!Load(theLanguage)) return;
    mLanguage = theLanguage;
    // Raised after mLanguage is set, so handlers already see the new language and its texts.
    mLanguageChanged.Raise(this);
}

bool Localization::Load(const std::string& theLanguage) {
    Clear();
    std::unique_ptr<IO::Stream> stream = IO::FileEx::OpenRead(mPath);
    if (!stream) return false;
    Storage::TextReader reader(*stream);
    stream->Close();
    return Load(reader, theLanguage);
}

// Does not clear the table: called directly, it adds to or overwrites the entries already held.
bool Localization::Load(Storage::TextReader& theReader, const std::string& theLanguage) {
    std::string_view header;
    if (!theReader.ReadLine(header) || header.empty()) return false;
    // A UTF-8 byte order mark would otherwise become part of the first column's name.
    if (header.substr(0, 3) == "\xEF\xBB\xBF") header.remove_prefix(3);
    const std::string language = engine::text::FoldCase(theLanguage);
    int column = -1, index = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = header.find(Separator, start);
        const std::string_view name = header.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        // With the header "id, en, fr" split by tabs, "FR" gives column 2; the first match wins.
        if (engine::text::FoldCase(name) == language) {
            column = index;
            break;
        }
        if (tab == std::string_view::npos) break;
        start = tab + 1;
        ++index;
    }
    if (column < 0) return false;
    std::string_view line;
    std::string id, text;
    while (theReader.ReadLine(line)) {
        if (line.empty()) continue;
        const std::string_view trimmed = TrimStart(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        // A row too short to reach the column is skipped, so its id later reads as missing.
        if (!TryGetId(trimmed, id) || !TryGetText(trimmed, column, text)) continue;
        // A repeated id keeps the text of its last row.
        mItems[engine::text::FoldCase(id)] = ReplaceBreaks(text);
    }
    return true;
}

bool Localization::TryGetId(std::string_view theLine, std::string& theId) {
    const std::size_t tab = theLine.find(Separator);
    if (tab == std::string_view::npos) return false;
    theId.assign(theLine.substr(0, tab));
    return true;
}

bool Localization::TryGetText(std::string_view theLine, int theColumn, std::string& theText) {
    std::size_t start = 0;
    // Skips one tab per column: for column 1 of "a", "b", "c", start lands on "b" and the next tab
    // ends it.
    for (int i = 0; i < theColumn; ++i) {
        const std::size_t tab = theLine.find(Separator, start);
        if (tab == std::string_view::npos) return false;
        start = tab + 1;
    }
    const std::size_t end = theLine.find(Separator, start);
    theText.assign(theLine.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    return true;
}

std::string Localization::Get(std::string_view theTextId) const {
    if (theTextId.empty()) return {};
    std::string text;
    if (TryGetText(theTextId, text)) return text;
    return "{" + std::string(theTextId) + "}";
}

bool Localization::TryGetText(std::string_view theTextId, std::string& theText) const {
    auto it = mItems.find(engine::text::FoldCase(theTextId));
    if (it == mItems.end()) return false;
    theText = it->second;
    return true;
}

bool Localization::Contains(std::string_view theTextId) const {
    return mItems.count(engine::text::FoldCase(theTextId)) != 0;
}

} // namespace Game::Shapes::Engine::Localization

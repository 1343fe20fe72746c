/*
 * Looks up the values behind the ids of a level. The colour, scale and speed lookups fall back to
 * a neutral value, while the word and sound lookups return null and leave the check to the caller.
 * Words and sounds take two steps: the id is found in the sorted list, then the language by a
 * plain walk through that entry's items.
 */
#include "src/shapes/catalog/ShapeCatalogs.h"

#include <algorithm>

namespace Game::Shapes::MainGame {

// Get is reached only after ContainsId has confirmed the id.
engine::Color ShapeColors::GetColor(const std::string& theId) const {
    return ContainsId(theId) ? Get(theId).mColor : engine::Color{1, 1, 1, 1};
}

float ShapeSizes::GetScale(const std::string& theId) const { return ContainsId(theId) ? Get(theId).mScale : 1.0f; }

float ShapeSpeeds::GetValue(int theId) const { return ContainsId(theId) ? Get(theId).mValue : 0.0f; }

// Renumbers the items already in the list and adds none. The first gets id 1 and 0.01, the 25th id
// 25 and 0.25; the ids rise with the position, which keeps the order that binary search needs.
void ShapeSpeeds::Generate() {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        _items[i].mId = k;
        _items[i].mValue = static_cast<float>(k) * 0.01f;
    }
}

// An index below 0 or past the end gives None, so callers may step through without checking the
// count.
DescriptionWord ShapeDescriptionWords::Item(int theIndex) const {
    return theIndex >= 0 && theIndex < WordCount() ? _Words[static_cast<std::size_t>(theIndex)] : DescriptionWord::None;
}

bool ShapeDescriptionWords::Contains(DescriptionWord theWord) const {
    return std::find(_Words.begin(), _Words.end(), theWord) != _Words.end();
}

const ShapeDescriptionWords* ShapeDescription::FindDescriptionWords(std::string_view theLangId) const {
    for (const ShapeDescriptionWords& words : _Items)
        if (words.mLangId == theLangId) return &words;
    return nullptr;
}

const ShapeDescriptionWords* ShapeDescriptions::GetDescriptionWords(const std::string& theGameId, std::string_view theLangId) const {
    const int index = FindId(theGameId);
    // The result points into the catalog's own list, so it must not outlive the catalog or a
    // change to its items.
    return index >= 0 ? _items[static_cast<std::size_t>(index)].FindDescriptionWords(theLangId) : nullptr;
}

// With two items for one language the first wins.
const ShapeSoundItem* ShapeSound::GetItem(std::string_view theLangId) const {
    for (const ShapeSoundItem& item : _Items)
        if (item.mLangId == theLangId) return &item;
    return nullptr;
}

// Null has three causes: an unknown sound id, no item for the language, or an item without a clip.
// There is no fallback to another language.
engine::AudioClip* ShapeSounds::GetAudioClip(const std::string& theSoundId, std::string_view theLangId) const {
    const int index = FindId(theSoundId);
    if (index < 0) return nullptr;
    const ShapeSoundItem* item = _items[static_cast<std::size_t>(index)].GetItem(theLangId);
    return item ? item->mAudioClip : nullptr;
}

} // namespace Game::Shapes::MainGame

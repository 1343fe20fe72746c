#pragma once
// Catalogs that turn the ids of a level file into a colour, a scale, a speed and the spoken words
// of a piece. Each is a list sorted by id as authored (nothing sorts it at run time), searched by
// binary search; a missing id gives the neutral value.

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "src/framework/collections/AuthoredCollections.h"

namespace Game::Shapes::MainGame {

namespace Authored = Engine::Quillforms::Collections;

template <class TItem, class TId>
struct ById {
    static bool Less(const TItem& a, const TItem& b) { return a.mId < b.mId; }
    static TItem MakeProbe(const TId& theId) {
        TItem probe{};
        probe.mId = theId;
        return probe;
    }
};

struct ShapeColor {
    std::string mId;
    engine::Color mColor{1, 1, 1, 1};
};
class ShapeColors : public Authored::SortedList<std::string, ShapeColor, ById<ShapeColor, std::string>> {
public:
    // White for a missing id.
    engine::Color GetColor(const std::string& theId) const;
};

struct ShapeSize {
    std::string mId;
    float mScale = 1;
};
class ShapeSizes : public Authored::SortedList<std::string, ShapeSize, ById<ShapeSize, std::string>> {
public:
    // 1 for a missing id.
    float GetScale(const std::string& theId) const;
};

struct ShapeSpeed {
    int mId = INT_MIN;
    float mValue = 0;
};
class ShapeSpeeds : public Authored::SortedList<int, ShapeSpeed, ById<ShapeSpeed, int>> {
public:
    // 0 for a missing id: a piece that does not fly.
    float GetValue(int theId) const;
    // Authoring: the item at position k (from 1) gets id k and value k * 0.01.
    void Generate();
};

enum class DescriptionWord { None = 0, Color = 1, Size = 2, Name = 3 };

struct ShapeDescriptionWords {
    std::string mLangId;
    std::vector<DescriptionWord> _Words;

    int WordCount() const { return static_cast<int>(_Words.size()); }
    DescriptionWord Item(int theIndex) const;
    bool Contains(DescriptionWord theWord) const;
};

struct ShapeDescription {
    std::string mId; // a level type name: "Colors", "Sizes", "Names"
    std::vector<ShapeDescriptionWords> _Items;

    // The first words of that language, or null.
    const ShapeDescriptionWords* FindDescriptionWords(std::string_view theLangId) const;
};
class ShapeDescriptions : public Authored::SortedList<std::string, ShapeDescription, ById<ShapeDescription, std::string>> {
public:
    const ShapeDescriptionWords* GetDescriptionWords(const std::string& theGameId, std::string_view theLangId) const;
};

struct ShapeSoundItem {
    std::string mLangId;
    engine::AudioClip* mAudioClip = nullptr;
};
struct ShapeSound {
    std::string mId; // a colour, size or form id, or a colour or size id, "_" and a form id
    std::vector<ShapeSoundItem> _Items;

    const ShapeSoundItem* GetItem(std::string_view theLangId) const;
};
class ShapeSounds : public Authored::SortedList<std::string, ShapeSound, ById<ShapeSound, std::string>> {
public:
    engine::AudioClip* GetAudioClip(const std::string& theSoundId, std::string_view theLangId) const;
};

} // namespace Game::Shapes::MainGame

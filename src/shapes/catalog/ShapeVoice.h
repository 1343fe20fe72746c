#pragma once
// Which recordings describe a shape, word by word, in the current language with "en" as the
// fallback for a missing description or recording.

#include <string>
#include <vector>

#include "src/shapes/catalog/ShapeCatalogs.h"

namespace Game::Shapes::MainGame {

struct ShapeIds {
    std::string colorId;
    std::string sizeId;
    std::string formId;
};

class ShapeVoice {
public:
    static constexpr const char* kFallbackLanguage = "en";

    // The words of the game in the language, else in "en"; null when neither exists.
    static const ShapeDescriptionWords* FindWords(const ShapeDescriptions& theDescriptions, const std::string& theGameId,
                                                  const std::string& theLangId);
    // Name: the form id. Color or Size: the colour or size id, or that id, "_" and the form id
    // when the words also name the form and the sounds hold that combined id.
    static std::string GetSoundId(const ShapeDescriptionWords& theWords, const ShapeIds& theShape, DescriptionWord theWord,
                                  const ShapeSounds& theSounds);
    // The clips in speaking order; a word without a recording in the language or in "en" is skipped.
    static std::vector<engine::AudioClip*> CollectClips(const ShapeDescriptionWords& theWords, const ShapeIds& theShape,
                                                        const ShapeSounds& theSounds, const std::string& theLangId);
};

} // namespace Game::Shapes::MainGame

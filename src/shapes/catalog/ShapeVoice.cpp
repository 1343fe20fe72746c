/*
 * Turns the words of a shape description into the clips that speak them. FindWords picks the word
 * list, which CollectClips can then walk in order, asking GetSoundId for the id behind each word
 * and looking that id up as a clip. No state is kept between calls, so a result depends on the
 * arguments alone.
 */
#include "src/shapes/catalog/ShapeVoice.h"

namespace Game::Shapes::MainGame {

const ShapeDescriptionWords* ShapeVoice::FindWords(const ShapeDescriptions& theDescriptions, const std::string& theGameId,
                                                   const std::string& theLangId) {
    if (const ShapeDescriptionWords* words = theDescriptions.GetDescriptionWords(theGameId, theLangId)) return words;
    return theDescriptions.GetDescriptionWords(theGameId, kFallbackLanguage);
}

std::string ShapeVoice::GetSoundId(const ShapeDescriptionWords& theWords, const ShapeIds& theShape, DescriptionWord theWord,
                                   const ShapeSounds& theSounds) {
    switch (theWord) {
    case DescriptionWord::Name: return theShape.formId;
    case DescriptionWord::Color:
    case DescriptionWord::Size: {
        const std::string& id = theWord == DescriptionWord::Color ? theShape.colorId : theShape.sizeId;
        // With colour id "red" and form id "circle" this tries "red_circle"; if the sounds lack
        // it, or the words leave the form out, the answer is plain "red".
        if (theWords.Contains(DescriptionWord::Name)) {
            std::string combined = id + "_" + theShape.formId;
            if (theSounds.ContainsId(combined)) return combined;
        }
        return id;
    }
    case DescriptionWord::None: break;
    }
    return {};
}

std::vector<engine::AudioClip*> ShapeVoice::CollectClips(const ShapeDescriptionWords& theWords, const ShapeIds& theShape,
                                                         const ShapeSounds& theSounds, const std::string& theLangId) {
    std::vector<engine::AudioClip*> clips;
    for (DescriptionWord word : theWords._Words) {
        const std::string soundId = GetSoundId(theWords, theShape, word, theSounds);
        engine::AudioClip* clip = theSounds.GetAudioClip(soundId, theLangId);
        // The fallback is decided per word, so one description can mix clips of both languages.
        if (!clip) clip = theSounds.GetAudioClip(soundId, kFallbackLanguage);
        if (clip) clips.push_back(clip);
    }
    return clips;
}

} // namespace Game::Shapes::MainGame

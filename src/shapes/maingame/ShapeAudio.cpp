/*
 * Speaks a shape's colour, size and form clips one after another in a coroutine. PlayShapeSound
 * picks the words by the level's type and the current language, and Speak waits for each clip to
 * end before it starts the next. Awake finds the voice channel they are played on.
 */
#include "src/shapes/maingame/ShapeAudio.h"

#include "engine/text/Localization.h"
#include "src/framework/core/EnumNames.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/catalog/ShapeVoice.h"
#include "src/shapes/maingame/GameField.h"

namespace Game::Shapes::MainGame {

void ShapeAudio::Awake() {
    Engine::Audio::AudioManager* voice = nullptr;
    Engine::Common::IoC::TryResolve(voice, "Voice");
    mVoiceManager = voice;
}

void ShapeAudio::PlayShapeSound(Shape* theShape, std::function<void()> theAction) {
    GameField* field = mGameField.get();
    if (!field || !theShape) return;
    const std::string language = engine::Localization::currentLanguageCode();
    std::shared_ptr<Data::Level> level = field->Level();
    if (!level || !mShapeDescriptions) return;
    const std::string gameId = Engine::Common::EnumName(level->Type());
    const ShapeDescriptionWords* words = ShapeVoice::FindWords(*mShapeDescriptions, gameId, language);
    if (!words) return;
    // An empty list is still handed to Speak: without mShapeSounds nothing is heard, but theAction
    // runs.
    std::vector<engine::AudioClip*> clips;
    if (mShapeSounds)
        clips = ShapeVoice::CollectClips(*words, {theShape->ColorId(), theShape->SizeId(), theShape->FormId()},
                                         *mShapeSounds, language);
    StartCoroutine(Speak(std::move(clips), std::move(theAction)));
}

engine::Routine ShapeAudio::Speak(std::vector<engine::AudioClip*> theClips, std::function<void()> theAction) {
    // A count, not a flag, because calls can overlap: with two shapes speaking it is 2, and
    // IsPlay() holds until both have ended.
    ++mAudioCount;
    for (engine::AudioClip* clip : theClips) {
        Engine::Audio::AudioManager* voice = mVoiceManager.get();
        Engine::Audio::AudioPlayer* player = voice ? voice->Play(clip, false, 1) : nullptr;
        // A clip that gets no player is skipped, so a missing voice channel cannot hold back
        // theAction.
        if (!player) continue;
        engine::Ref<Engine::Audio::AudioPlayer> playing(player);
        while (playing && playing->IsPlaying()) co_yield nullptr;
    }
    --mAudioCount;
    if (theAction) theAction();
}

} // namespace Game::Shapes::MainGame

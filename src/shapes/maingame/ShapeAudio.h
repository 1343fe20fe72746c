#pragma once
// Speaks a shape's description word by word on the voice channel, in the current language with
// "en" as the fallback, when the shape snaps into its hole.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/framework/audio/AudioManager.h"
#include "src/shapes/catalog/ShapeCatalogs.h"

namespace Game::Shapes::MainGame {

class GameField;
class Shape;

class ShapeAudio : public engine::Behaviour {
public:
    engine::Ref<GameField> mGameField;
    engine::Ref<ShapeSounds> mShapeSounds;
    engine::Ref<ShapeDescriptions> mShapeDescriptions;

    bool IsPlay() const { return mAudioCount > 0; }
    int AudioCount() const { return mAudioCount; }

    // The action runs when the last word has been spoken; not at all when the description is missing.
    void PlayShapeSound(Shape* theShape, std::function<void()> theAction);

    void Awake() override;
    void OnDestroy() override { mVoiceManager = nullptr; }

private:
    engine::Routine Speak(std::vector<engine::AudioClip*> theClips, std::function<void()> theAction);

    int mAudioCount = 0;
    engine::Ref<Engine::Audio::AudioManager> mVoiceManager;
};

} // namespace Game::Shapes::MainGame

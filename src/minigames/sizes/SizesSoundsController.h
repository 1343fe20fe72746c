/*
 * Holds the three audio sources of the sizes game and a shared instance through which other code
 * reaches them.
 */
#pragma once
// Music, final sound and the wrong-drop sound of the sizes game.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SizesSoundsController : public engine::Behaviour {
public:
    // Set in Awake without a check, so the last controller to wake is the one found here.
    static inline engine::Ref<SizesSoundsController> instance;
    // Both fades back in end here, in PlayMusic and in ChangeMusic.
    static constexpr float kMusicVolume = 0.85f;

    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> final;
    engine::Ref<engine::AudioSource> wrong;

    void Awake() override { instance = this; }

    void PlayMusic(engine::AudioClip* clip);
    void ChangeMusic(engine::AudioClip* clip);
    void PlayFinalSound(engine::AudioClip* clip);
    void StopFinalSound();
    void PlayWrongSound();
};

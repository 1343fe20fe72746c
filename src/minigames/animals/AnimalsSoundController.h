/*
 * Gives the game one shared access point to two audio sources, so a call never replaces the music
 * clip.
 */
#pragma once
// Music and the ambient animal calls of the animals game.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AnimalsSoundController : public engine::Behaviour {
public:
    static inline engine::Ref<AnimalsSoundController> instance;

    engine::Ref<engine::AudioSource> randomSourcePlay;
    engine::Ref<engine::AudioSource> music;

    // The latest controller to wake takes over the shared reference, replacing any earlier one.
    void Awake() override { instance = this; }
    void PlayMusic(engine::AudioClip* clip);
    void ChangeMusic(engine::AudioClip* clip);
    void PlayRandomSound(engine::AudioClip* clip);
};

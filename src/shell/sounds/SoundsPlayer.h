#pragma once
// The shared audio source of a scene for one-shot and looped sounds. A one-shot plays over
// the current sound at the source's volume times its own.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SoundsPlayer : public engine::Behaviour {
public:
    // The last player that woke.
    static inline engine::Ref<SoundsPlayer> instance;

    engine::Ref<engine::AudioSource> _audioSource;

    void Awake() override;

    void PlaySoundOneShot(engine::AudioClip* clip);
    void PlaySoundOneShot(engine::AudioClip* clip, float volume);
    // The clip becomes the source's, looping, at `volume`, which then also scales later one-shots.
    void PlayLoopedSound(engine::AudioClip* clip, float volume);
    // The loop finishes its current pass and stops.
    void StopLoopedSound();
};

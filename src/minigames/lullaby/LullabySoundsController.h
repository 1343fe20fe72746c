/*
 * Holds the four audio sources that the controller, the lamp and the animal play through the
 * shared `instance`; a source that is not set is skipped.
 */
#pragma once
// The lullaby's music (game music and the lullaby itself) and its lamp and blanket sounds.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class LullabySoundsController : public engine::Behaviour {
public:
    static inline engine::Ref<LullabySoundsController> instance;

    engine::Ref<engine::AudioSource> mainSound;
    engine::Ref<engine::AudioSource> sleepSound;
    engine::Ref<engine::AudioSource> lampSound;
    engine::Ref<engine::AudioSource> takeCover;

    // The newest object takes over `instance`, even when an earlier one is still set.
    void Awake() override { instance = this; }
    void PlayMainSound();
    void PlaySleepSound(engine::AudioClip* clip);
    void PlayLampPress() {
        if (engine::AudioSource* s = lampSound.get()) s->Play();
    }
    void PlayCover() {
        if (engine::AudioSource* s = takeCover.get()) s->Play();
    }
};

#pragma once
// The shared single-voice UI sound player: each sound cuts off the previous one.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Coloring::Scripts {

class SoundController : public engine::Behaviour {
public:
    static inline engine::Ref<SoundController> instance;

    engine::Ref<engine::AudioSource> player;
    engine::Ref<engine::AudioClip> defaultTapSound;

    void Awake() override { instance = this; }

    void PlaySound(engine::AudioClip* audio, float volume);
    void OnDefaultTapSound();
};

} // namespace Coloring::Scripts

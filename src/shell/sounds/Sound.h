#pragma once
// Clips of one object, played through the scene's SoundsPlayer (or the UI sound player).

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Sound : public engine::Behaviour {
public:
    engine::Ref<engine::AudioClip> clip;
    std::vector<engine::Ref<engine::AudioClip>> clips;
    float _volume = 1.0f;

    void PlaySound();
    void PlaySoundClip(int i);
    void PlayRandomSoundClip();
    void PlayLoopedSound();
    void StopLoopedSound();

    const engine::MethodTable* methodTable() const override;
};

#pragma once
// Plays a sound when its particle system reaches a time, or a particle count (then again at
// every further step of the count).

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

class ParticlesSound : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> particleSystem;
    std::vector<engine::Ref<engine::AudioClip>> audioClip;
    float volume = 1.0f;
    engine::Ref<engine::AudioSource> _audioSource;
    float startSoundTime = 0.1f;
    bool _isLooped = false;
    bool _isPlayedSound = false;
    int particlesNeedForPlaySound = 0;
    int curParticlesCountForSound = 0;
    int particlesCountForNextStep = 0;

    void Awake() override;
    void Update() override;

private:
    void PlayRandomClip();
};

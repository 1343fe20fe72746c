/*
 * Triggers random clips from the state of a particle system, polled in Update. Awake takes over
 * the looping: it remembers the system's loop flag and turns it off, so that Update can see each
 * pass stop, replay the system and rearm the sound. particlesNeedForPlaySound picks the mode: 0 or
 * less goes by time, above 0 by particle count.
 */
#include "src/shell/sounds/ParticlesSound.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void ParticlesSound::Awake() {
    particleSystem = GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* ps = particleSystem.get()) {
        _isLooped = ps->main.loop;
        ps->main.loop = false;
    } else {
        engine::Debug::Log("NO PARTICLE SYSTEM ON GAME OBJECT!");
    }
    engine::AudioSource* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetVolume(volume);
    _audioSource = source;
    curParticlesCountForSound = particlesNeedForPlaySound;
}

void ParticlesSound::PlayRandomClip() {
    if (audioClip.empty()) return;
    engine::AudioClip* clip = audioClip[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(audioClip.size())))];
    _audioSource->PlayOneShot(clip, volume);
}

void ParticlesSound::Update() {
    engine::ParticleSystem* ps = particleSystem.get();
    if (!ps || !_audioSource) return;
    if (particlesNeedForPlaySound <= 0) {
        if (ps->time() >= startSoundTime && !_isPlayedSound) {
            PlayRandomClip();
            _isPlayedSound = true;
        }
        if (_isLooped && ps->isStopped()) {
            ps->Play();
            _isPlayedSound = false;
        }
        return;
    }
    int count = ps->particleCount();
    // With a need of 10 and a step of 5, the sound plays at 10, then once the count is seen above
    // 10, 15 and 20. The threshold moves one step per Update, so a sudden jump in the count is
    // worked off over several frames. A step below 1 leaves one sound per pass.
    if (_isPlayedSound && count > curParticlesCountForSound && particlesCountForNextStep >= 1) {
        curParticlesCountForSound += particlesCountForNextStep;
        _isPlayedSound = false;
    }
    if (count >= particlesNeedForPlaySound && !_isPlayedSound) {
        PlayRandomClip();
        _isPlayedSound = true;
    }
    if (_isLooped && ps->isStopped()) {
        ps->Play();
        _isPlayedSound = false;
        curParticlesCountForSound = particlesNeedForPlaySound;
    }
}

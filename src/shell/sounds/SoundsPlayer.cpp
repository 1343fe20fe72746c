/*
 * Feeds one-shots and loops to a single source taken from its own object on waking; without a
 * source, calls do nothing.
 */
#include "src/shell/sounds/SoundsPlayer.h"

#include "engine/core/GameObject.h"

void SoundsPlayer::Awake() {
    _audioSource = GetComponent<engine::AudioSource>();
    instance = this;
}

void SoundsPlayer::PlaySoundOneShot(engine::AudioClip* clip) { PlaySoundOneShot(clip, 1.0f); }

void SoundsPlayer::PlaySoundOneShot(engine::AudioClip* clip, float volume) {
    if (engine::AudioSource* source = _audioSource.get()) source->PlayOneShot(clip, volume);
}

void SoundsPlayer::PlayLoopedSound(engine::AudioClip* clip, float volume) {
    engine::AudioSource* source = _audioSource.get();
    if (!source) return;
    // Set on each start, since StopLoopedSound leaves the flag off.
    source->SetLoop(true);
    source->clip = clip;
    source->SetVolume(volume);
    source->Play();
}

void SoundsPlayer::StopLoopedSound() {
    if (engine::AudioSource* source = _audioSource.get()) source->SetLoop(false);
}

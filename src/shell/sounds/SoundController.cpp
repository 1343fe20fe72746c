/*
 * Plays UI clips on one source by swapping its clip, and does nothing while player is unset.
 */
#include "src/shell/sounds/SoundController.h"

namespace Coloring::Scripts {

void SoundController::PlaySound(engine::AudioClip* audio, float volume) {
    engine::AudioSource* source = player.get();
    if (!source) return;
    source->clip = audio;
    source->SetVolume(volume);
    source->Play();
}

void SoundController::OnDefaultTapSound() {
    engine::AudioSource* source = player.get();
    if (!source) return;
    // No volume is set here, so one left by PlaySound still applies.
    source->clip = defaultTapSound;
    source->Play();
}

} // namespace Coloring::Scripts

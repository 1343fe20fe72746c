/*
 * Crossfades between two audio sources: the incoming one is enabled and rises over 1 s, while the
 * outgoing one falls over 0.5 s and is then disabled.
 */
#include "src/minigames/lullaby/LullabySoundsController.h"

#include "engine/audio/AudioSourceTweens.h"

void LullabySoundsController::PlayMainSound() {
    if (engine::AudioSource* music = mainSound.get()) {
        if (!music->isPlaying()) {
            music->SetEnabled(true);
            // Checked again because enabling a source may already have started it.
            if (!music->isPlaying()) music->Play();
        }
        engine::tween::FadeVolume(music, 1.0f, 1.0f).SetAutoKill(false);
    }
    if (engine::AudioSource* lullaby = sleepSound.get()) {
        // The callback runs half a second later, so it holds a `Ref` and checks it in case the
        // source is gone.
        engine::Ref<engine::AudioSource> ref(lullaby);
        engine::tween::FadeVolume(lullaby, 0.0f, 0.5f).OnComplete([ref] {
            if (engine::AudioSource* s = ref.get()) s->SetEnabled(false);
        });
    }
}

void LullabySoundsController::PlaySleepSound(engine::AudioClip* clip) {
    if (engine::AudioSource* lullaby = sleepSound.get()) {
        // The clip is set before `Play`, which starts whatever the source holds.
        lullaby->clip = clip;
        lullaby->SetEnabled(true);
        if (!lullaby->isPlaying()) lullaby->Play();
        engine::tween::FadeVolume(lullaby, 1.0f, 1.0f);
    }
    if (engine::AudioSource* music = mainSound.get()) {
        engine::Ref<engine::AudioSource> ref(music);
        engine::tween::FadeVolume(music, 0.0f, 0.5f).OnComplete([ref] {
            if (engine::AudioSource* s = ref.get()) s->SetEnabled(false);
        });
    }
}

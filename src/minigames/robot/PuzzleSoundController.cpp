/*
 * Crossfades two music sources: starting one fades the other to silence over half a second and
 * then stops it.
 */
#include "src/minigames/robot/PuzzleSoundController.h"

#include "engine/audio/AudioSourceTweens.h"

namespace {
void FadeOutAndStop(engine::AudioSource* source) {
    if (!source) return;
    // The callback fires after the fade, when the source may be gone, so it holds a Ref and checks
    // it.
    engine::Ref<engine::AudioSource> ref(source);
    engine::tween::FadeVolume(source, 0.0f, 0.5f).OnComplete([ref] {
        if (engine::AudioSource* s = ref.get()) s->Stop();
    });
}
} // namespace

void PuzzleSoundController::PlayCollectMusic() {
    engine::AudioSource* music = collectMusic.get();
    // Music already playing is left alone, so repeated calls don't restart it from silence.
    if (!music || music->isPlaying()) return;
    StopMusic();
    music->SetVolume(0);
    music->Play();
    engine::tween::FadeVolume(music, 0.85f, 0.5f);
}

void PuzzleSoundController::StopCollectMusic() { FadeOutAndStop(collectMusic.get()); }

void PuzzleSoundController::PlayMusic(engine::AudioClip* clip) {
    if (engine::AudioSource* show = playSoundBackground.get()) {
        show->SetVolume(1);
        show->clip = clip;
        show->Play();
    }
    StopCollectMusic();
}

void PuzzleSoundController::StopMusic() { FadeOutAndStop(playSoundBackground.get()); }

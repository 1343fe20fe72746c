/*
 * Keeps music and one-off calls on separate sources. The first track starts at once, while a later
 * one waits until the current track has faded out over 0.3 s, then ChangeMusic swaps the clip and
 * fades back in.
 */
#include "src/minigames/animals/AnimalsSoundController.h"

#include "engine/audio/AudioSourceTweens.h"

void AnimalsSoundController::PlayMusic(engine::AudioClip* clip) {
    engine::AudioSource* source = music.get();
    if (!source) return;
    if (!source->clip) {
        source->clip = clip;
        source->Play();
        engine::tween::FadeVolume(source, 1.0f, 0.3f);
        return;
    }
    // Runs only once the fade ends, so the callback keeps the clip in a Ref instead of a raw
    // pointer.
    engine::Ref<engine::AudioClip> next(clip);
    engine::tween::FadeVolume(source, 0.0f, 0.3f).OnComplete(this, [this, next] { ChangeMusic(next.get()); });
}

void AnimalsSoundController::ChangeMusic(engine::AudioClip* clip) {
    engine::AudioSource* source = music.get();
    if (!source) return;
    source->Stop();
    source->clip = clip;
    source->Play();
    engine::tween::FadeVolume(source, 1.0f, 0.3f);
}

void AnimalsSoundController::PlayRandomSound(engine::AudioClip* clip) {
    engine::AudioSource* source = randomSourcePlay.get();
    if (!source) return;
    source->clip = clip;
    source->Play();
}

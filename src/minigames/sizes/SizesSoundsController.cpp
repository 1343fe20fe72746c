/*
 * Plays the sounds of the sizes game through three audio sources, and a source that is not set
 * makes its call do nothing. A change of music runs in two steps: PlayMusic fades the old clip out
 * over 0.3 seconds, then ChangeMusic swaps the clip at silence and fades up to kMusicVolume. With
 * no clip yet, the fade out is left out.
 */
#include "src/minigames/sizes/SizesSoundsController.h"

#include "engine/audio/AudioSourceTweens.h"
#include "engine/tween/Tweens.h"

void SizesSoundsController::PlayMusic(engine::AudioClip* clip) {
    engine::AudioSource* source = music.get();
    // Asking for the clip already on the source must not restart it.
    if (!source || source->clip.get() == clip) return;
    if (!source->clip) {
        source->clip = clip;
        source->Play();
        engine::tween::FadeVolume(source, kMusicVolume, 0.3f);
        return;
    }
    engine::Ref<engine::AudioClip> next(clip);
    engine::tween::FadeVolume(source, 0.0f, 0.3f).OnComplete(this, [this, next] { ChangeMusic(next.get()); });
}

void SizesSoundsController::ChangeMusic(engine::AudioClip* clip) {
    engine::AudioSource* source = music.get();
    if (!source) return;
    source->Stop();
    source->clip = clip;
    source->Play();
    engine::tween::FadeVolume(source, kMusicVolume, 0.3f);
}

void SizesSoundsController::PlayFinalSound(engine::AudioClip* clip) {
    engine::AudioSource* source = final.get();
    if (!source) return;
    // StopFinalSound leaves the source at volume 0, so it is raised again before each play.
    source->SetVolume(1.0f);
    source->clip = clip;
    source->Play();
}

void SizesSoundsController::StopFinalSound() {
    engine::AudioSource* source = final.get();
    if (!source) return;
    engine::Ref<engine::AudioSource> ref(source);
    engine::tween::FadeVolume(source, 0.0f, 0.5f).OnComplete([ref] {
        if (engine::AudioSource* s = ref.get()) s->Stop();
    });
}

void SizesSoundsController::PlayWrongSound() {
    if (engine::AudioSource* source = wrong.get()) source->Play();
}

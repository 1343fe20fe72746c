/*
 * Plays the sound of drawing and a chain of music tracks. A Sounding copies one tool's clip,
 * volume and mode into the shared PaintingSoundOfDrag, whose isPlayOnTap then decides whether the
 * stroke methods or OnClick have an effect. RandomPlayingMusic runs on its own: each track
 * schedules the next through a delayed call that is kept so that it can be killed.
 */
#include "src/minigames/coloring/PaintingSounds.h"

#include "engine/audio/AudioSourceTweens.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "src/shell/sounds/SoundController.h"

namespace Coloring::Scripts {

// The clip is held twice: SoundPlay tests the field, while the source plays its own copy, so both
// must change together.
void PaintingSoundOfDrag::SetAudio(engine::AudioClip* clip) {
    audioClip = clip;
    if (engine::AudioSource* source = soundOfPaint.get()) source->clip = clip;
}

// Can be called repeatedly during a stroke: _isPlaing lets just the first call start the loop, and
// EndSoundOnDrag clears it.
void PaintingSoundOfDrag::SoundPlay() {
    engine::AudioSource* source = soundOfPaint.get();
    if (!audioClip || _isPlaing || isPlayOnTap || !source) return;
    _isPlaing = true;
    // A fade-out from the last stroke may still be running, and its completion would stop the
    // sound started here.
    _soundTween.Kill();
    source->SetLoop(true);
    source->SetVolume(0);
    source->Play();
    _soundTween = engine::tween::FadeVolume(source, volume, 0.3f);
}

void PaintingSoundOfDrag::EndSoundOnDrag() {
    engine::AudioSource* source = soundOfPaint.get();
    if (isPlayOnTap || !audioClip || !source) return;
    _isPlaing = false;
    _soundTween.Kill();
    // The callback looks the source up again when the fade ends, as it may be gone by then.
    engine::Ref<engine::AudioSource> ref(source);
    _soundTween = engine::tween::FadeVolume(source, 0, 0.3f).OnComplete([ref] {
        if (engine::AudioSource* s = ref.get()) s->Stop();
    });
}

// Stopping first makes quick taps restart the clip. Loop and volume are set afresh because a
// stroke leaves the source looping and faded.
void PaintingSoundOfDrag::OnClick() {
    engine::AudioSource* source = soundOfPaint.get();
    if (!isPlayOnTap || !source) return;
    source->Stop();
    source->SetLoop(false);
    source->Play();
    source->SetVolume(volume);
}

void PaintingSoundOfDrag::PlayDefaultTapSound() {
    if (SoundController* sounds = SoundController::instance.get()) sounds->OnDefaultTapSound();
}

const engine::MethodTable* PaintingSoundOfDrag::methodTable() const {
    // Starts from the base table, so the inherited entries stay available beside the four added
    // here. Being static, it outlives the call that returns its address.
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("SoundPlay", &PaintingSoundOfDrag::SoundPlay)
                                                 .Add("EndSoundOnDrag", &PaintingSoundOfDrag::EndSoundOnDrag)
                                                 .Add("OnClick", &PaintingSoundOfDrag::OnClick)
                                                 .Add("PlayDefaultTapSound", &PaintingSoundOfDrag::PlayDefaultTapSound);
    return &table;
}

void Sounding::ChangeToMySound() const {
    PaintingSoundOfDrag* target = paintingSoundOfDrag.get();
    if (!target) return;
    target->SetAudio(sound.get());
    target->volume = volume;
    target->isPlayOnTap = isPlayOnTap;
}

void RandomPlayingMusic::Start() {
    const int count = static_cast<int>(audioClips.size());
    if (count == 0) return;
    // This number only grows afterwards; PlayCurrent wraps it with the remainder.
    _random = engine::Random::Range(0, count);
    PlayCurrent();
}

// Plays one track and books the next for when it ends. With three clips and _random at 2 the order
// is 2, 0, 1, since 3 % 3 is 0. An empty list or a missing source ends the chain.
void RandomPlayingMusic::PlayCurrent() {
    const int count = static_cast<int>(audioClips.size());
    engine::AudioSource* source = music.get();
    if (count == 0 || !source) return;
    engine::AudioClip* clip = audioClips[static_cast<size_t>(_random % count)].get();
    source->clip = clip;
    source->Play();
    // An empty slot counts as zero length, so the chain moves on without waiting for it.
    const float length = clip ? clip->length() : 0.0f;
    engine::Ref<RandomPlayingMusic> self(this);
    next_ = engine::tween::DelayedCall(length, [self] {
        if (RandomPlayingMusic* m = self.get()) {
            ++m->_random;
            m->PlayCurrent();
        }
    });
}

// A scene left without a load that kills tweens must not leave the chain playing on.
void RandomPlayingMusic::OnDestroy() { next_.Kill(); }

} // namespace Coloring::Scripts

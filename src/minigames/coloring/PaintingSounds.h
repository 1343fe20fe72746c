#pragma once
// Drawing sounds (looped with fades while a stroke lasts, or once per tap), each tool's sound
// settings, and music that plays its tracks in turn from a random one.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Coloring::Scripts {

class PaintingSoundOfDrag : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> soundOfPaint;
    float volume = 1.0f;
    bool isPlayOnTap = false;
    engine::Ref<engine::AudioClip> audioClip;
    bool _isPlaing = false;
    engine::Tween _soundTween;

    engine::AudioClip* Audio() const { return audioClip.get(); }
    void SetAudio(engine::AudioClip* clip);

    void SoundPlay();
    void EndSoundOnDrag();
    void OnClick();
    void PlayDefaultTapSound();

    const engine::MethodTable* methodTable() const override;
};

struct Sounding {
    engine::Ref<PaintingSoundOfDrag> paintingSoundOfDrag;
    engine::Ref<engine::AudioClip> sound;
    bool isPlayOnTap = false;
    float volume = 1.0f;

    void ChangeToMySound() const;
};

class RandomPlayingMusic : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> music;
    std::vector<engine::Ref<engine::AudioClip>> audioClips;
    int _random = 0;

    void Start() override;
    void OnDestroy() override;

private:
    void PlayCurrent();
    engine::Tween next_;
};

} // namespace Coloring::Scripts

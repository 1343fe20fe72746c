#pragma once
// Plays clips on a game object.
//
// Enabling the source (component or object) starts its clip only when `playOnAwake` is set;
// disabling stops it, one-shots included. Play on a disabled source or an inactive object
// does nothing. isPlaying is true while the clip or any one-shot sounds (a PlayDelayed
// wait counts), false while paused.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Voice.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource final : public Behaviour {
public:
    AudioSource() = default;
    // Settings only; a copy is silent.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    Ref<AudioClip> clip;
    bool playOnAwake = true;

    float volume() const { return volume_; }
    void SetVolume(float volume); // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);   // clamped to 0..3
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    AudioMixerGroup* outputAudioMixerGroup() const { return group_.get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    // Starts `clip` from the beginning (restarting it when it plays).
    void Play();
    void PlayDelayed(float seconds);
    // `clip` once at volume × scale, over whatever plays; Stop ends it too.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    // Continues where Pause left off.
    void UnPause();

    bool isPlaying() const;
    // Play position of the clip in seconds (0 when stopped or played to its end).
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Brings the voices in line with the settings and drops finished ones; false once silent.
    bool RefreshVoices();

private:
    float Gain() const;
    void StartMain(float delay);
    void StopVoices();

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    Ref<AudioMixerGroup> group_;

    bool live_ = false; // between OnEnable and OnDisable
    bool paused_ = false;
    std::shared_ptr<audio::Voice> main_;
    std::vector<std::shared_ptr<audio::Voice>> oneShots_;
    std::vector<float> oneShotScales_;
};

} // namespace engine

/*
 * Plays one main voice and any number of one-shots for a game object. Starting a sound creates a
 * voice, fills in its settings, submits it to the mixer and tracks the source with AudioSystem.
 * From then on the two sides talk through the voice's atomics: this class stores gain, pitch,
 * pause and stop requests, and reads back position, finished and failed. Setters change the
 * source's own fields first, then RefreshVoices copies them to the voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"

namespace engine {

// Voices, the pause state and live_ are left at their defaults, so the copy cannot play until its
// own OnEnable runs.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), clip(other.clip), playOnAwake(other.playOnAwake), volume_(other.volume_),
      pitch_(other.pitch_), loop_(other.loop_), mute_(other.mute_), group_(other.group_) {}

AudioSource::~AudioSource() { StopVoices(); }

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // std::clamp lets NaN through because its comparisons are false, hence the negated test
    // afterwards.
    if (!(volume_ >= 0.0f)) volume_ = 0.0f; // NaN
    RefreshVoices();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.0f, 3.0f);
    if (!(pitch_ >= 0.0f)) pitch_ = 1.0f;
    RefreshVoices();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    RefreshVoices();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    RefreshVoices();
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    group_ = group;
    RefreshVoices();
}

float AudioSource::Gain() const {
    if (mute_) return 0.0f;
    const AudioMixerGroup* group = group_.get();
    return volume_ * (group ? group->gain() : 1.0f);
}

void AudioSource::StartMain(float delay) {
    if (!live_) return;
    AudioClip* c = clip.get();
    if (!c) {
        Debug::LogWarning("Audio source: no clip to play", this);
        return;
    }
    AudioSystem* system = AudioSystem::Current();
    if (!system) return;
    // The mixer may still be playing the old voice, so it is told to stop before the pointer is
    // replaced.
    if (main_) main_->stopRequested.store(true);
    paused_ = false;
    // One pause flag covers the whole source, so starting the clip also resumes paused one-shots.
    for (auto& v : oneShots_) v->paused.store(false);
    main_ = c->NewVoice();
    // Settings go in before Submit, so the mixer never sees the voice with default values.
    main_->delaySeconds = delay > 0 ? delay : 0;
    main_->gain.store(Gain());
    main_->pitch.store(pitch_);
    main_->loop.store(loop_);
    system->mixer().Submit(main_);
    system->Track(this);
    system->Record({c->name, volume_, false, delay > 0 ? delay : 0});
}

void AudioSource::Play() { StartMain(0); }

void AudioSource::PlayDelayed(float seconds) { StartMain(seconds); }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!live_) return;
    if (!oneShot) {
        Debug::LogWarning("Audio source: PlayOneShot without a clip", this);
        return;
    }
    AudioSystem* system = AudioSystem::Current();
    if (!system) return;
    auto voice = oneShot->NewVoice();
    // Negative and NaN scales become 0, but there is no upper limit, so a scale above 1 amplifies.
    const float scale = std::max(0.0f, volumeScale);
    voice->gain.store(Gain() * scale);
    voice->pitch.store(pitch_);
    // A one-shot started while the source is paused waits for UnPause or the next Play.
    voice->paused.store(paused_);
    system->mixer().Submit(voice);
    oneShots_.push_back(std::move(voice));
    // Kept at the same index as its voice so later volume changes keep the ratio: with scale 0.5,
    // raising the volume from 0.5 to 1 moves the gain from 0.25 to 0.5.
    oneShotScales_.push_back(scale);
    system->Track(this);
    system->Record({oneShot->name, volume_ * scale, true, 0});
}

void AudioSource::StopVoices() {
    if (main_) main_->stopRequested.store(true);
    main_.reset();
    for (auto& v : oneShots_) v->stopRequested.store(true);
    oneShots_.clear();
    oneShotScales_.clear();
    paused_ = false;
}

void AudioSource::Stop() { StopVoices(); }

void AudioSource::Pause() {
    // With no voice to hold, the pause flag stays clear, so a sound started later is not born
    // paused.
    if (!main_ && oneShots_.empty()) return;
    paused_ = true;
    RefreshVoices();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    RefreshVoices();
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (main_ && !main_->finished.load()) return true;
    for (const auto& v : oneShots_)
        if (!v->finished.load()) return true;
    return false;
}

float AudioSource::time() const {
    if (!main_ || main_->frequency() <= 0 || main_->finished.load()) return 0.0f;
    const double frames = main_->positionFrames.load();
    return static_cast<float>(frames / main_->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!main_ || main_->frequency() <= 0) return;
    const double length = static_cast<double>(main_->frames());
    double frames = std::max(0.0, static_cast<double>(seconds)) * main_->frequency();
    // Stays on the last frame at most: 5 seconds into a clip of 96000 frames at 48000 Hz asks for
    // frame 240000 and gets 95999.
    if (frames >= length) frames = length > 0 ? length - 1 : 0;
    main_->seekFrames.store(frames);
    // Written as well as the seek request, so time() can answer with the new position straight
    // away.
    main_->positionFrames.store(frames);
}

// Runs from the setters and once per frame from AudioSystem, which stops tracking the source when
// this returns false. Paused voices are not finished, so a paused source stays tracked.
bool AudioSource::RefreshVoices() {
    const float gain = Gain();
    auto reportFailure = [this](audio::Voice& v) {
        // exchange clears the flag while reading it, so each failure is logged once. This runs
        // before finished one-shots are erased below, or their failures would be lost.
        if (v.failed.exchange(false)) Debug::LogError("Audio source: a streamed clip is damaged; it stopped", this);
    };
    if (main_) reportFailure(*main_);
    for (auto& v : oneShots_) reportFailure(*v);
    if (main_) {
        if (main_->finished.load()) {
            // Keep the finished voice only to answer time(); it is silent.
        } else {
            main_->gain.store(gain);
            main_->pitch.store(pitch_);
            main_->loop.store(loop_);
            main_->paused.store(paused_);
        }
    }
    for (std::size_t i = 0; i < oneShots_.size();) {
        if (oneShots_[i]->finished.load()) {
            oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
            oneShotScales_.erase(oneShotScales_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        oneShots_[i]->gain.store(gain * oneShotScales_[i]);
        oneShots_[i]->pitch.store(pitch_);
        oneShots_[i]->paused.store(paused_);
        ++i;
    }
    return (main_ && !main_->finished.load()) || !oneShots_.empty();
}

void AudioSource::OnEnable() {
    // Must be set before Play, which does nothing while live_ is false.
    live_ = true;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    live_ = false;
}

void AudioSource::OnDestroy() { StopVoices(); }

} // namespace engine

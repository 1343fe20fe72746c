#pragma once
// Where mixed sound goes. The SDL backend plays it on SDL's audio thread; the silent one
// plays nothing and moves every voice on with the frame clock, so sounds end on time in tests.

#include <memory>

#include "engine/audio/SoftwareMixer.h"

namespace engine::audio {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    SoftwareMixer& mixer() { return *mixer_; }
    // Application pause: output stops, voices keep their place.
    virtual void SetPaused(bool paused) = 0;
    // Once per frame on the main thread with the real time that passed.
    virtual void Update(double /*unscaledSeconds*/) {}
    virtual bool realtime() const = 0;

protected:
    AudioBackend() = default;
    explicit AudioBackend(int outputRate) : mixer_(std::make_unique<SoftwareMixer>(outputRate)) {}
    std::unique_ptr<SoftwareMixer> mixer_;
};

class SilentAudioBackend final : public AudioBackend {
public:
    explicit SilentAudioBackend(int outputRate = 48000) : AudioBackend(outputRate) {}
    void SetPaused(bool paused) override { paused_ = paused; }
    void Update(double seconds) override {
        if (!paused_) mixer_->Advance(seconds);
    }
    bool realtime() const override { return false; }

private:
    bool paused_ = false;
};

// Opens the default output device; nullptr (with the reason logged) when there is none.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend();

} // namespace engine::audio

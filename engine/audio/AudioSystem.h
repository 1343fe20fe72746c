#pragma once
// The audio module in the frame loop: owns the backend, moves the silent backend on with
// real time at the start of each frame, keeps playing sources' voices in step with their
// settings, and suspends output while the application is paused.
//
// The app adds it with the SDL backend; anything else (tests) gets a silent one on first use.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace engine {

class AudioSource;

enum class AudioBackendKind { Silent, Sdl };

class AudioSystem final : public System {
public:
    // Sdl falls back to Silent (logged) when there is no output device.
    explicit AudioSystem(AudioBackendKind kind = AudioBackendKind::Silent);
    ~AudioSystem() override;

    // The current runtime's, added (silent) when it has none; nullptr without a runtime.
    static AudioSystem* Current();

    void OnFrameBegin() override;
    void OnApplicationPause(bool paused) override;
    void OnShutdown() override;

    audio::SoftwareMixer& mixer() { return backend_->mixer(); }
    bool realtime() const { return backend_->realtime(); }

    // What was started, in order (the recording side of the silent backend, for tests).
    struct PlayRecord {
        std::string clip;
        float volume = 1; // the source's volume, times the scale for a one-shot
        bool oneShot = false;
        float delay = 0;
    };
    const std::vector<PlayRecord>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

    // Source side.
    void Track(AudioSource* source);
    void Record(PlayRecord record) { played_.push_back(std::move(record)); }

private:
    std::unique_ptr<audio::AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<PlayRecord> played_;
};

} // namespace engine

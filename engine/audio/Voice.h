#pragma once
// One playing sound, shared by the main thread (which sets its controls) and the mixer
// (which plays it and reports its position). Controls and reports are atomics, so neither
// side ever waits for the other.

#include <atomic>
#include <memory>

#include "engine/audio/OggStream.h"
#include "engine/audio/PcmData.h"

namespace engine::audio {

struct Voice {
    explicit Voice(std::shared_ptr<const PcmData> data) : pcm(std::move(data)) {}
    // A streamed clip: its decoder is made here, on the main thread.
    explicit Voice(std::shared_ptr<const EncodedOgg> ogg)
        : encoded(std::move(ogg)), reader(encoded ? std::make_unique<OggStreamReader>(encoded) : nullptr) {}

    // One of the two.
    const std::shared_ptr<const PcmData> pcm;
    const std::shared_ptr<const EncodedOgg> encoded;

    std::int64_t frames() const { return pcm ? pcm->frames() : encoded ? encoded->frames : 0; }
    int frequency() const { return pcm ? pcm->frequency : encoded ? encoded->frequency : 0; }
    int channels() const { return pcm ? pcm->channels : encoded ? encoded->channels : 0; }

    // Set by the main thread.
    std::atomic<float> gain{1.0f};
    std::atomic<float> pitch{1.0f};
    std::atomic<bool> loop{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> stopRequested{false};
    std::atomic<double> seekFrames{-1.0}; // < 0: no seek pending

    // Reported by the mixer.
    std::atomic<double> positionFrames{0.0};
    std::atomic<bool> finished{false};

    // Before submitting only: seconds of output time before it sounds.
    double delaySeconds = 0;

    std::atomic<bool> failed{false}; // a streamed clip turned out damaged

    // Mixer side only.
    std::unique_ptr<OggStreamReader> reader;
    double cursor = 0;
    double delayLeft = 0;
    bool picked = false;
};

} // namespace engine::audio

#pragma once
// Mixes voices into interleaved stereo float output.
//
// The main thread submits voices (Submit: a short lock around a push) and steers them
// through their atomics. The output side (Render on the audio thread, or Advance for the
// silent backend) never blocks: it takes new voices only when the lock is free at once, and
// otherwise plays on with the ones it has. Finished voices are handed back to the main
// thread (CollectRetired), so the audio thread never frees memory.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/Voice.h"

namespace engine::audio {

class SoftwareMixer {
public:
    explicit SoftwareMixer(int outputRate);

    int outputRate() const { return outputRate_; }

    // Main thread.
    void Submit(std::shared_ptr<Voice> voice);
    void CollectRetired();
    // Gain over everything (listener volume).
    void SetMasterGain(float gain) { masterGain_.store(gain, std::memory_order_relaxed); }

    // Output side: adds `frames` stereo frames of sound into `out` (zeroed first).
    void Render(float* out, int frames);
    // Output side without samples: moves every voice on by `seconds` of output time.
    void Advance(double seconds);

    // Voices the output side is playing (output side, or tests between calls).
    std::size_t playingCount() const { return voices_.size(); }

private:
    void PickUp();
    // Plays `voice` for `frames` output frames; mixes into `out` when it is not null.
    // Returns false when the voice is done.
    bool Play(Voice& voice, float* out, int frames, float master);
    // Plays every voice; retires those that are done.
    void PlayAll(float* out, int frames, float master);

    const int outputRate_;
    std::atomic<float> masterGain_{1.0f};

    std::mutex mutex_;
    std::vector<std::shared_ptr<Voice>> pending_;       // main -> output, under mutex_
    std::vector<std::shared_ptr<Voice>> retiredShared_; // output -> main, under mutex_

    // Output side only.
    std::vector<std::shared_ptr<Voice>> incoming_;
    std::vector<std::shared_ptr<Voice>> voices_;
    std::vector<std::shared_ptr<Voice>> retiredLocal_;
};

} // namespace engine::audio

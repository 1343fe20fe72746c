#pragma once
// Decoded sound: interleaved float samples in [-1, 1]. Immutable once made, so the audio
// thread can read it while the main thread holds the clip.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::audio {

struct PcmData {
    int channels = 0;
    int frequency = 0;
    std::vector<float> samples; // frames * channels

    std::int64_t frames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
};

// A sound file that cannot be decoded: what is wrong, in words.
class AudioDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine::audio

#pragma once
// Decoded sound: interleaved 16-bit samples (half the memory of floats, which matters for
// music held whole). Immutable once made, so the audio thread can read it while the main
// thread holds the clip.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::audio {

struct PcmData {
    int channels = 0;
    int frequency = 0;
    std::vector<std::int16_t> samples; // frames * channels

    std::int64_t frames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
    float sample(std::size_t index) const { return ToFloat(samples[index]); }

    static std::int16_t FromFloat(float v) {
        if (!(v > -1.0f)) return -32768; // also NaN
        if (v >= 1.0f) return 32767;
        return static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    static float ToFloat(std::int16_t v) { return static_cast<float>(v) * (1.0f / 32767.0f); }

    static PcmData FromFloats(int channels, int frequency, const std::vector<float>& values) {
        PcmData pcm;
        pcm.channels = channels;
        pcm.frequency = frequency;
        pcm.samples.reserve(values.size());
        for (float v : values) pcm.samples.push_back(FromFloat(v));
        return pcm;
    }
};

// A sound file that cannot be decoded: what is wrong, in words.
class AudioDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine::audio

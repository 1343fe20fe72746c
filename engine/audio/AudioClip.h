#pragma once
// A sound: decoded samples with their name, length, frequency and channel count.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/PcmData.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip final : public Object {
public:
    // Decodes WAVE or Ogg Vorbis bytes (told apart by their header). Throws
    // audio::AudioDecodeError for anything else or for damaged data.
    static AudioClip* Decode(std::string name, std::span<const std::byte> file);
    // Reads and decodes a file; the clip is named after the file without its extension.
    // Logs the reason and returns nullptr when it cannot be read or decoded.
    static AudioClip* Load(const std::filesystem::path& path);
    // From samples in memory (interleaved, -1..1; kept as 16-bit).
    static AudioClip* Create(std::string name, int channels, int frequency, const std::vector<float>& samples);

    float length() const; // seconds
    int samples() const;  // frames per channel
    int frequency() const { return pcm_->frequency; }
    int channels() const { return pcm_->channels; }

    // Shared with the audio thread; never changes.
    const std::shared_ptr<const audio::PcmData>& pcm() const { return pcm_; }

    explicit AudioClip(std::string name, audio::PcmData pcm);

private:
    std::shared_ptr<const audio::PcmData> pcm_;
};

} // namespace engine

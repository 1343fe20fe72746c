#pragma once
// A sound: decoded samples with their name, length, frequency and channel count.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/OggStream.h"
#include "engine/audio/PcmData.h"
#include "engine/audio/Voice.h"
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
    int frequency() const;
    int channels() const;
    // Kept compressed and decoded while playing (long Ogg Vorbis files).
    bool streamed() const { return encoded_ != nullptr; }

    // Ogg Vorbis longer than this many seconds is streamed (a setting: tests lower it).
    static inline float streamAboveSeconds = 20.0f;

    // A new voice playing this clip (main thread).
    std::shared_ptr<audio::Voice> NewVoice() const;

    AudioClip(std::string name, audio::PcmData pcm);
    AudioClip(std::string name, audio::EncodedOgg ogg);

private:
    // Shared with the audio thread; never change. One of the two.
    std::shared_ptr<const audio::PcmData> pcm_;
    std::shared_ptr<const audio::EncodedOgg> encoded_;
};

} // namespace engine

/*
 * Turns sound files or raw samples into clips and hands out voices that play them. Load reads a
 * file and passes its bytes to Decode, which picks the decoder by header and decides whether Ogg
 * data is unpacked now or kept compressed. Each constructor fills just one of two shared pointers,
 * and the accessors and NewVoice branch on which one is set.
 */
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Debug.h"

namespace engine {

AudioClip::AudioClip(std::string objectName, audio::PcmData pcm)
    : Object(std::move(objectName)), pcm_(std::make_shared<const audio::PcmData>(std::move(pcm))) {}

AudioClip::AudioClip(std::string objectName, audio::EncodedOgg ogg)
    : Object(std::move(objectName)), encoded_(std::make_shared<const audio::EncodedOgg>(std::move(ogg))) {}

AudioClip* AudioClip::Decode(std::string name, std::span<const std::byte> file) {
    if (audio::LooksLikeWav(file)) return Object::New<AudioClip>(std::move(name), audio::DecodeWav(file));
    if (audio::LooksLikeOgg(file)) {
        audio::EncodedOgg probe = audio::ProbeOgg(file);
        // The division is done in double, and the limit itself still decodes fully: 960000 frames
        // at 48000 Hz are exactly 20 seconds and, with the default setting, are not streamed.
        if (probe.streamable && static_cast<double>(probe.frames) / probe.frequency > streamAboveSeconds) {
            // The clip needs its own copy of the bytes, because the span only borrows the caller's
            // buffer, which in Load is a local vector.
            probe.bytes.assign(file.begin(), file.end());
            return Object::New<AudioClip>(std::move(name), std::move(probe));
        }
        return Object::New<AudioClip>(std::move(name), audio::DecodeOgg(file));
    }
    throw audio::AudioDecodeError("not a WAVE or Ogg Vorbis file");
}

AudioClip* AudioClip::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Audio clip " + path.string() + ": cannot open the file");
        return nullptr;
    }
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Debug::LogError("Audio clip " + path.string() + ": read error");
        return nullptr;
    }
    try {
        return Decode(path.stem().string(), std::as_bytes(std::span<const char>(raw)));
    } catch (const audio::AudioDecodeError& e) {
        Debug::LogError("Audio clip " + path.string() + ": " + e.what());
        return nullptr;
    }
}

AudioClip* AudioClip::Create(std::string name, int channels, int frequency, const std::vector<float>& samples) {
    audio::PcmData pcm =
        audio::PcmData::FromFloats(channels < 1 ? 1 : channels, frequency < 1 ? 44100 : frequency, samples);
    // Makes the sample count an exact multiple of the channel count, so no partial frame is left
    // at the end.
    pcm.samples.resize(static_cast<std::size_t>(pcm.frames()) * static_cast<std::size_t>(pcm.channels));
    return Object::New<AudioClip>(std::move(name), std::move(pcm));
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(samples()) / static_cast<double>(frequency()));
}

int AudioClip::samples() const { return static_cast<int>(encoded_ ? encoded_->frames : pcm_->frames()); }
int AudioClip::frequency() const { return encoded_ ? encoded_->frequency : pcm_->frequency; }
int AudioClip::channels() const { return encoded_ ? encoded_->channels : pcm_->channels; }

// The voice receives the shared pointer, not a copy of the sound data, so one clip can feed
// several voices at once.
std::shared_ptr<audio::Voice> AudioClip::NewVoice() const {
    if (encoded_) return std::make_shared<audio::Voice>(encoded_);
    return std::make_shared<audio::Voice>(pcm_);
}

} // namespace engine

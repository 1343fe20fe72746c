#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Debug.h"

namespace engine {

AudioClip::AudioClip(std::string name, audio::PcmData pcm)
    : Object(std::move(name)), pcm_(std::make_shared<const audio::PcmData>(std::move(pcm))) {}

AudioClip* AudioClip::Decode(std::string name, std::span<const std::byte> file) {
    if (audio::LooksLikeWav(file)) return Object::New<AudioClip>(std::move(name), audio::DecodeWav(file));
    if (audio::LooksLikeOgg(file)) return Object::New<AudioClip>(std::move(name), audio::DecodeOgg(file));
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
    pcm.samples.resize(static_cast<std::size_t>(pcm.frames()) * static_cast<std::size_t>(pcm.channels));
    return Object::New<AudioClip>(std::move(name), std::move(pcm));
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(pcm_->frames()) / static_cast<double>(pcm_->frequency));
}

int AudioClip::samples() const { return static_cast<int>(pcm_->frames()); }

} // namespace engine

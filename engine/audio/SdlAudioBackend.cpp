/*
 * Plays the mixer's output through an SDL audio device. Open starts the audio subsystem, opens the
 * device, creates the mixer at the rate obtained and only then unpauses, after which SDL calls
 * Callback on its own thread to have a block rendered. The destructor undoes whichever of these
 * steps were reached.
 */
#include <SDL.h>

#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Debug.h"

namespace engine::audio {

namespace {

class SdlAudioBackend final : public AudioBackend {
public:
    ~SdlAudioBackend() override {
        // Closing comes first because the callback uses mixer_, which must stay alive until no
        // callback can run.
        if (device_ != 0) SDL_CloseAudioDevice(device_); // waits for a running callback to return
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void SetPaused(bool paused) override {
        if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    }
    bool realtime() const override { return true; }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Debug::LogWarning(std::string("Audio: no sound output (") + SDL_GetError() + ")");
            return false;
        }
        initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioBackend::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // A device opens paused, so the callback cannot run before the mixer exists.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) {
            Debug::LogWarning(std::string("Audio: cannot open the output device (") + SDL_GetError() + ")");
            return false;
        }
        mixer_ = std::make_unique<SoftwareMixer>(have.freq);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

private:
    // SDL's audio thread. Mixes only; never waits for the main thread.
    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* backend = static_cast<SdlAudioBackend*>(self);
        // A stereo float frame takes 8 bytes, so 8192 bytes make 1024 frames.
        const int frames = bytes / static_cast<int>(2 * sizeof(float));
        backend->mixer_->Render(reinterpret_cast<float*>(stream), frames);
    }

    SDL_AudioDeviceID device_ = 0;
    bool initialised_ = false;
};

} // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend() {
    auto backend = std::make_unique<SdlAudioBackend>();
    if (!backend->Open()) return nullptr;
    return backend;
}

} // namespace engine::audio

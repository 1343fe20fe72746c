/*
 * Connects audio sources to an output backend and services them each frame. Sources reach it
 * through Current, which creates a silent system on demand, and register with Track when they
 * start a sound.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Sdl) {
        backend_ = audio::CreateSdlAudioBackend();
        if (!backend_) Debug::LogWarning("Audio: playing silently");
    }
    if (!backend_) backend_ = std::make_unique<audio::SilentAudioBackend>();
    backend_->mixer().SetMasterGain(AudioListener::volume());
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
    Runtime* runtime = Runtime::current();
    if (!runtime || runtime->isShutDown()) return nullptr;
    if (auto* system = runtime->GetSystem<AudioSystem>()) return system;
    // Not reached after the runtime has shut down, so late calls cannot bring the system back.
    return runtime->AddSystem(std::make_unique<AudioSystem>());
}

void AudioSystem::OnFrameBegin() {
    backend_->Update(Time::unscaledDeltaTime());
    // Voices have moved on by now, so sounds that just ended are noticed this frame. The refresh
    // also picks up mixer parameter changes, which do not notify sources.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s || !s->RefreshVoices(); });
    backend_->mixer().CollectRetired();
}

void AudioSystem::OnApplicationPause(bool paused) { backend_->SetPaused(paused); }

void AudioSystem::OnShutdown() {
    for (auto& s : sources_)
        if (s) s->Stop();
    sources_.clear();
    backend_->Update(0);
    backend_->mixer().CollectRetired();
}

void AudioSystem::Track(AudioSource* source) {
    // Keeps a source listed once, however many sounds it starts.
    for (const auto& s : sources_)
        if (s.get() == source) return;
    sources_.emplace_back(source);
}

} // namespace engine

/*
 * Holds one output volume for the whole process and forwards changes to the current mixer;
 * AudioSystem's constructor reads it when a system starts later.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
float g_volume = 1.0f;
}

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float volume) {
    g_volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem* system = AudioSystem::Current()) system->mixer().SetMasterGain(g_volume);
}

} // namespace engine

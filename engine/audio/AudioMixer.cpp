/*
 * Stores decibel values by parameter name and turns them into linear gain for groups. A group
 * looks its parameter up at every gain() call, so a SetFloat shows in the next reading without any
 * notification.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

void AudioMixer::ExposeParameter(std::string parameter, float initialDb) { parameters_[std::move(parameter)] = initialDb; }

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    value = it->second;
    return true;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string groupName, std::string volumeParameter) {
    return Object::New<AudioMixerGroup>(std::move(groupName), this, std::move(volumeParameter));
}

float AudioMixer::DbToGain(float db) {
    if (!(db > kSilentDb)) return 0.0f; // also NaN
    // Examples: 0 dB gives 1, -20 dB gives 0.1 and 20 dB gives 10; there is no upper limit.
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixerGroup::gain() const {
    const AudioMixer* mixer = mixer_.get();
    if (!mixer || volumeParameter_.empty()) return 1.0f;
    float db = 0;
    // A parameter name that was never exposed leaves the group at full gain, not silent.
    if (!mixer->GetFloat(volumeParameter_, db)) return 1.0f;
    return AudioMixer::DbToGain(db);
}

} // namespace engine

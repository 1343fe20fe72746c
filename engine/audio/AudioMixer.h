#pragma once
// Mixers with exposed float parameters in decibels, and the groups sources play into.
// A group's volume follows one exposed parameter: gain = 10^(dB / 20), and -80 dB or less
// is silence. Values live for the run of the app only.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioMixerGroup;

class AudioMixer final : public Object {
public:
    explicit AudioMixer(std::string objectName = "Mixer") : Object(std::move(objectName)) {}

    // Makes a parameter settable under `name` with its starting value.
    void ExposeParameter(std::string name, float initialDb = 0.0f);
    // False (nothing set) when no parameter of that name is exposed.
    bool SetFloat(std::string_view name, float value);
    // False (and `value` untouched) when no parameter of that name is exposed.
    bool GetFloat(std::string_view name, float& value) const;

    // A group whose volume follows `volumeParameter` (empty: always 0 dB); owned by the runtime.
    AudioMixerGroup* AddGroup(std::string name, std::string volumeParameter = {});

    static constexpr float kSilentDb = -80.0f;
    static float DbToGain(float db);

private:
    std::map<std::string, float, std::less<>> parameters_;
};

class AudioMixerGroup final : public Object {
public:
    AudioMixerGroup(std::string objectName, AudioMixer* mixer, std::string volumeParameter)
        : Object(std::move(objectName)), mixer_(mixer), volumeParameter_(std::move(volumeParameter)) {}

    AudioMixer* audioMixer() const { return mixer_.get(); }
    const std::string& volumeParameter() const { return volumeParameter_; }
    // The group's current linear gain (1 without a mixer or parameter).
    float gain() const;

private:
    Ref<AudioMixer> mixer_;
    std::string volumeParameter_;
};

} // namespace engine

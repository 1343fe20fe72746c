#pragma once
// Initialises the Amplitude SDK when it wakes. The project key comes from the settings file
// ("amplitude_api_key"), never from the content, and is never logged.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/device/AnalyticsSdk.h"

class AmplitudeAnalytics : public engine::Behaviour {
public:
    std::string ApiKey; // from AppSettings when left empty
    bool Logs = true;

    void Awake() override;
    static engine::AmplitudeSdk* Instance() { return _amplitude; }

private:
    static inline engine::AmplitudeSdk* _amplitude = nullptr;
};

/*
 * Publishes the SDK pointer for Instance(), then applies logging and session tracking before init
 * receives the key.
 */
#include "src/appstate/AmplitudeAnalytics.h"

#include "engine/device/Device.h"
#include "src/appstate/AppSettings.h"

void AmplitudeAnalytics::Awake() {
    _amplitude = &engine::Device::amplitude();
    if (ApiKey.empty()) ApiKey = AppSettings::amplitudeApiKey();
    _amplitude->setLogging(Logs);
    _amplitude->trackSessionEvents(true);
    _amplitude->init(ApiKey);
}

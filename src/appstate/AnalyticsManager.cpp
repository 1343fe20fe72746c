/*
 * Sends each usage event to several sinks in turn, each inside Guarded so that one failure does
 * not stop the next. Both public send methods go through Fan and differ only in whether Amplitude
 * is included.
 */
#include "src/appstate/AnalyticsManager.h"

#include "engine/core/Debug.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "src/appstate/VelmoAnalytics.h"

namespace {
// The sink and event names serve only the log message. An exception derived from std::exception
// ends here, and the caller continues with its next sink.
template <class F>
void Guarded(const char* sink, const std::string& eventName, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(sink) + " failed on event " + eventName + ": " + e.what());
    }
}
} // namespace

// Keeps the object alive across scene loads.
void AnalyticsManager::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void AnalyticsManager::Start() {
    Guarded("AppMetrica", "SetLocationTracking", [] { engine::Device::appMetrica().SetLocationTracking(true); });
}

void AnalyticsManager::SendEvent(const std::string& eventName, const std::optional<EventParams>& eventParams) {
    Fan(eventName, eventParams, true);
}

void AnalyticsManager::SendEventAppMetrica(const std::string& eventName, const std::optional<EventParams>& eventParams) {
    Fan(eventName, eventParams, false);
}

void AnalyticsManager::Fan(const std::string& eventName, const std::optional<EventParams>& eventParams, bool amplitude) {
    if (!enableAnalytics) return;
    if (eventParams) {
        // Converted once for both SDKs, while the event queue takes the original parameters.
        const engine::SdkParams sdk = event_params::ToSdk(*eventParams);
        Guarded("AppMetrica", eventName, [&] { engine::Device::appMetrica().ReportEvent(eventName, sdk); });
        if (amplitude) Guarded("Amplitude", eventName, [&] { engine::Device::amplitude().logEvent(eventName, sdk); });
        // Instance() is called inside the guard, so an exception while obtaining the queue is
        // caught as well.
        Guarded("event queue", eventName, [&] { VelmoAnalytics::Instance()->SendEvent(eventName, *eventParams); });
    } else {
        Guarded("AppMetrica", eventName, [&] { engine::Device::appMetrica().ReportEvent(eventName); });
        if (amplitude) Guarded("Amplitude", eventName, [&] { engine::Device::amplitude().logEvent(eventName); });
        // An event without parameters goes through SetEvent with a null argument, not through
        // SendEvent with an empty set.
        Guarded("event queue", eventName, [&] { VelmoAnalytics::Instance()->SetEvent(eventName, nullptr); });
    }
}

void AnalyticsManager::SwitchOn() {
    // The fan-out and the queue each hold their own switch, so both must be set.
    Instance([](AnalyticsManager& fanOut) { fanOut.enableAnalytics = true; });
    VelmoAnalytics::Instance([](VelmoAnalytics& queue) { queue.enableAnalytics = true; });
}

int AnalyticsManager::UnixTimeNow() { return static_cast<int>(engine::WallClock::UtcNowSeconds()); }

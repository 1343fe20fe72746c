#pragma once
// The one entry for the app's usage events. SendEvent reaches AppMetrica, Amplitude and the
// own event client (VelmoAnalytics); SendEventAppMetrica the same without Amplitude. Nothing
// goes out while `enableAnalytics` is false.
//
// Each sink is called on its own: a sink that throws is logged and the others still get the
// event, and the caller's action goes on.

#include <optional>
#include <string>

#include "src/appstate/EventParams.h"
#include "src/foundation/Singleton.h"

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    bool enableAnalytics = false; // set by the first scene

    void Awake() override;
    void Start() override;

    void SendEvent(const std::string& eventName, const std::optional<EventParams>& eventParams = std::nullopt);
    void SendEventAppMetrica(const std::string& eventName, const std::optional<EventParams>& eventParams = std::nullopt);

    static int UnixTimeNow();

    // Switches usage events on in the fan-out and the event queue before either wakes: the queue's
    // first upload pass wakes the user model, whose session events must find both switched on.
    static void SwitchOn();

private:
    void Fan(const std::string& eventName, const std::optional<EventParams>& eventParams, bool amplitude);
};

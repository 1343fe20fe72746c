/*
 * Keeps analytics calls in a list, in call order, for tests to query by SDK method name and event
 * name.
 */
#include "engine/device/RecordingAnalytics.h"

namespace engine {

// Stored before the throw, so a failing call is still on record. The message reads calls.back()
// because call has been moved from.
void RecordingAppMetrica::Record(SdkCall call) {
    calls.push_back(std::move(call));
    if (throwOnCall) throw std::runtime_error("AppMetrica call failed: " + calls.back().call);
}

std::vector<std::string> RecordingAppMetrica::events() const {
    std::vector<std::string> names;
    for (const auto& c : calls)
        if (c.call == "ReportEvent") names.push_back(c.name);
    return names;
}

void RecordingAmplitude::Record(SdkCall call) {
    calls.push_back(std::move(call));
    if (throwOnCall) throw std::runtime_error("Amplitude call failed: " + calls.back().call);
}

std::vector<std::string> RecordingAmplitude::events() const {
    std::vector<std::string> names;
    for (const auto& c : calls)
        if (c.call == "logEvent") names.push_back(c.name);
    return names;
}

// An empty name matches calls of any name, so Find("logEvent") returns them all.
std::vector<SdkCall> RecordingAmplitude::Find(const std::string& call, const std::string& name) const {
    std::vector<SdkCall> found;
    for (const auto& c : calls)
        if (c.call == call && (name.empty() || c.name == name)) found.push_back(c);
    return found;
}

} // namespace engine

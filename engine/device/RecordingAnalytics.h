#pragma once
// Test fakes of the analytics SDKs: they record every call in order and can be told to throw.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/AnalyticsSdk.h"

namespace engine {

struct SdkCall {
    std::string call;             // the SDK method's name, e.g. "ReportEvent", "setUserProperty"
    std::string name;             // event or property name ("" when the call has none)
    std::optional<SdkParams> value; // params, int, bool or table; empty for a call without one
};

class RecordingAppMetrica final : public AppMetricaSdk {
public:
    std::vector<SdkCall> calls;
    bool throwOnCall = false; // every call throws std::runtime_error after recording

    void ReportEvent(const std::string& name) override { Record({"ReportEvent", name, std::nullopt}); }
    void ReportEvent(const std::string& name, const SdkParams& params) override { Record({"ReportEvent", name, params}); }
    void SetLocationTracking(bool enabled) override { Record({"SetLocationTracking", "", SdkParams(enabled)}); }
    // Names of the reported events, in order.
    std::vector<std::string> events() const;

private:
    void Record(SdkCall call);
};

class RecordingAmplitude final : public AmplitudeSdk {
public:
    std::vector<SdkCall> calls;
    bool throwOnCall = false;

    void setLogging(bool enabled) override { Record({"setLogging", "", SdkParams(enabled)}); }
    void trackSessionEvents(bool enabled) override { Record({"trackSessionEvents", "", SdkParams(enabled)}); }
    void init(const std::string& apiKey) override { Record({"init", "", SdkParams(apiKey)}); }
    void logEvent(const std::string& name) override { Record({"logEvent", name, std::nullopt}); }
    void logEvent(const std::string& name, const SdkParams& params) override { Record({"logEvent", name, params}); }
    void setUserProperty(const std::string& p, const SdkParams& v) override { Record({"setUserProperty", p, v}); }
    void setUserProperty(const std::string& p, int v) override { Record({"setUserProperty", p, SdkParams(v)}); }
    void setUserProperty(const std::string& p, bool v) override { Record({"setUserProperty", p, SdkParams(v)}); }
    void addUserProperty(const std::string& p, const SdkParams& v) override { Record({"addUserProperty", p, v}); }
    void addUserProperty(const std::string& p, int v) override { Record({"addUserProperty", p, SdkParams(v)}); }
    void setUserProperties(const SdkParams& v) override { Record({"setUserProperties", "", v}); }
    std::vector<std::string> events() const; // names given to logEvent, in order
    // The calls named `call` for `name`.
    std::vector<SdkCall> Find(const std::string& call, const std::string& name = {}) const;

private:
    void Record(SdkCall call);
};

} // namespace engine

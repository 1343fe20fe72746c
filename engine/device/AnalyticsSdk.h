#pragma once
// The two outside analytics SDKs, reduced to the calls the app makes. Parameters travel as
// JSON objects (string keys, insertion order kept) so every backend can store or forward them.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

using SdkParams = nlohmann::ordered_json;

// First SDK: events and location tracking.
class AppMetricaSdk {
public:
    virtual ~AppMetricaSdk() = default;
    virtual void ReportEvent(const std::string& name) = 0;
    virtual void ReportEvent(const std::string& name, const SdkParams& params) = 0;
    virtual void SetLocationTracking(bool enabled) = 0;
};

// Second SDK: events, user properties and session tracking.
class AmplitudeSdk {
public:
    virtual ~AmplitudeSdk() = default;
    virtual void setLogging(bool enabled) = 0;
    virtual void trackSessionEvents(bool enabled) = 0;
    virtual void init(const std::string& apiKey) = 0;
    virtual void logEvent(const std::string& name) = 0;
    virtual void logEvent(const std::string& name, const SdkParams& params) = 0;
    virtual void setUserProperty(const std::string& property, const SdkParams& values) = 0;
    virtual void setUserProperty(const std::string& property, int value) = 0;
    virtual void setUserProperty(const std::string& property, bool value) = 0;
    virtual void addUserProperty(const std::string& property, const SdkParams& values) = 0;
    virtual void addUserProperty(const std::string& property, int value) = 0;
    virtual void setUserProperties(const SdkParams& properties) = 0;
};

} // namespace engine

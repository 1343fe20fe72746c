#pragma once
// Desktop stand-ins of the analytics SDKs: every call becomes one JSON line appended to a log
// file ({"sdk", "call", "name", "params"/"value"}). The project key given to `init` is never
// written, only whether one was given.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/device/AnalyticsSdk.h"

namespace engine {

// Appends lines to one file; shared by the two stand-ins when they log to the same file. A write
// that fails or is cut short is logged as a warning; the next record starts on a new line.
class JsonLinesLog {
public:
    explicit JsonLinesLog(std::filesystem::path path) : path_(std::move(path)) {}
    void Append(const nlohmann::ordered_json& line);
    const std::filesystem::path& path() const { return path_; }

private:
    void Failed(const std::string& why);

    std::filesystem::path path_;
    std::mutex mutex_;
    bool failing_ = false;
};

class JsonLinesAppMetrica final : public AppMetricaSdk {
public:
    explicit JsonLinesAppMetrica(std::shared_ptr<JsonLinesLog> log) : log_(std::move(log)) {}
    void ReportEvent(const std::string& name) override;
    void ReportEvent(const std::string& name, const SdkParams& params) override;
    void SetLocationTracking(bool enabled) override;

private:
    std::shared_ptr<JsonLinesLog> log_;
};

class JsonLinesAmplitude final : public AmplitudeSdk {
public:
    explicit JsonLinesAmplitude(std::shared_ptr<JsonLinesLog> log) : log_(std::move(log)) {}
    void setLogging(bool enabled) override;
    void trackSessionEvents(bool enabled) override;
    void init(const std::string& apiKey) override;
    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const SdkParams& params) override;
    void setUserProperty(const std::string& property, const SdkParams& values) override;
    void setUserProperty(const std::string& property, int value) override;
    void setUserProperty(const std::string& property, bool value) override;
    void addUserProperty(const std::string& property, const SdkParams& values) override;
    void addUserProperty(const std::string& property, int value) override;
    void setUserProperties(const SdkParams& properties) override;

private:
    void Write(const char* call, const std::string& name, const char* field, SdkParams value);
    std::shared_ptr<JsonLinesLog> log_;
};

} // namespace engine

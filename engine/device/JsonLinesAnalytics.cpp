#include "engine/device/JsonLinesAnalytics.h"

#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/WallClock.h"

namespace engine {

void JsonLinesLog::Append(const nlohmann::ordered_json& line) {
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    if (!out) {
        Debug::LogWarning("analytics log: cannot open " + path_.string());
        return;
    }
    out << text << '\n';
}

namespace {
nlohmann::ordered_json Line(const char* sdk, const char* call) {
    nlohmann::ordered_json line;
    line["time"] = WallClock::UtcNowSeconds();
    line["sdk"] = sdk;
    line["call"] = call;
    return line;
}
} // namespace

void JsonLinesAppMetrica::ReportEvent(const std::string& name) {
    auto line = Line("appmetrica", "ReportEvent");
    line["name"] = name;
    log_->Append(line);
}

void JsonLinesAppMetrica::ReportEvent(const std::string& name, const SdkParams& params) {
    auto line = Line("appmetrica", "ReportEvent");
    line["name"] = name;
    line["params"] = params;
    log_->Append(line);
}

void JsonLinesAppMetrica::SetLocationTracking(bool enabled) {
    auto line = Line("appmetrica", "SetLocationTracking");
    line["value"] = enabled;
    log_->Append(line);
}

void JsonLinesAmplitude::Write(const char* call, const std::string& name, const char* field, SdkParams value) {
    auto line = Line("amplitude", call);
    if (!name.empty()) line["name"] = name;
    if (field) line[field] = std::move(value);
    log_->Append(line);
}

void JsonLinesAmplitude::setLogging(bool enabled) { Write("setLogging", "", "value", enabled); }
void JsonLinesAmplitude::trackSessionEvents(bool enabled) { Write("trackSessionEvents", "", "value", enabled); }
// The key itself stays out of the log.
void JsonLinesAmplitude::init(const std::string& apiKey) { Write("init", "", "key_given", !apiKey.empty()); }
void JsonLinesAmplitude::logEvent(const std::string& name) { Write("logEvent", name, nullptr, {}); }
void JsonLinesAmplitude::logEvent(const std::string& name, const SdkParams& params) {
    Write("logEvent", name, "params", params);
}
void JsonLinesAmplitude::setUserProperty(const std::string& p, const SdkParams& v) { Write("setUserProperty", p, "value", v); }
void JsonLinesAmplitude::setUserProperty(const std::string& p, int v) { Write("setUserProperty", p, "value", v); }
void JsonLinesAmplitude::setUserProperty(const std::string& p, bool v) { Write("setUserProperty", p, "value", v); }
void JsonLinesAmplitude::addUserProperty(const std::string& p, const SdkParams& v) { Write("addUserProperty", p, "value", v); }
void JsonLinesAmplitude::addUserProperty(const std::string& p, int v) { Write("addUserProperty", p, "value", v); }
void JsonLinesAmplitude::setUserProperties(const SdkParams& v) { Write("setUserProperties", "", "value", v); }

} // namespace engine

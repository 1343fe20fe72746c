#pragma once
// "device_groups": the A/B-test groups. Request {"params": {"application", "deviceid"},
// "jsonrpc": "2.0", "id"}; reply {"id", "jsonrpc", "result": {"device_groups": [...],
// "available_groups": [...]}}.
//
// Groups come from a JSON config: {"available_groups": ["A", "B"],
// "device_groups": {"<device id>": ["B"], "*": ["A"]}} ("*" for every other device).

#include <filesystem>
#include <mutex>

#include "tools/playroom-server/Endpoint.h"

namespace playroom_server {

class DeviceGroupsEndpoint final : public Endpoint {
public:
    DeviceGroupsEndpoint() = default;
    // Reads the config; a missing or unreadable file gives no groups (logged to stderr).
    explicit DeviceGroupsEndpoint(const std::filesystem::path& configFile);
    std::string name() const override { return "device_groups"; }
    EndpointReply Handle(const std::string& body) override;
    void SetConfig(nlohmann::json config);

private:
    std::mutex mutex_;
    nlohmann::json config_ = nlohmann::json::object();
};

} // namespace playroom_server

/*
 * Answers which A/B groups a device belongs to, from a JSON config loaded at construction or
 * replaced by SetConfig. Handle checks the request first, then reads the config under the mutex
 * that SetConfig also takes, so a reply never mixes two configs.
 */
#include "tools/playroom-server/DeviceGroupsEndpoint.h"

#include <fstream>
#include <iostream>

namespace playroom_server {

DeviceGroupsEndpoint::DeviceGroupsEndpoint(const std::filesystem::path& configFile) {
    std::ifstream in(configFile, std::ios::binary);
    auto config = nlohmann::json::parse(in, nullptr, false);
    if (!in.is_open() || config.is_discarded() || !config.is_object()) {
        std::cerr << "playroom-server: no groups config at " << configFile << ", serving none\n";
        // config_ keeps its initial empty object, so Handle answers with two empty lists.
        return;
    }
    config_ = std::move(config);
}

void DeviceGroupsEndpoint::SetConfig(nlohmann::json config) {
    std::lock_guard lock(mutex_);
    config_ = std::move(config);
}

EndpointReply DeviceGroupsEndpoint::Handle(const std::string& body) {
    auto request = nlohmann::json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object()) return RpcError(400, nullptr, -32700, "parse error");
    const nlohmann::json id = request.value("id", nlohmann::json());
    const auto params = request.find("params");
    // Indexing a missing deviceid adds a null to this parsed copy, so missing and non-string ids
    // fail the same test.
    if (params == request.end() || !params->is_object() || !(*params)["deviceid"].is_string())
        return RpcError(400, id, -32602, "params.deviceid missing");
    const std::string device = (*params)["deviceid"].get<std::string>();

    std::lock_guard lock(mutex_);
    nlohmann::json available = config_.value("available_groups", nlohmann::json::array());
    nlohmann::json mine = nlohmann::json::array();
    if (auto groups = config_.find("device_groups"); groups != config_.end() && groups->is_object()) {
        // An exact device entry wins over "*" and isn't merged with it: given {"d1": ["B"], "*":
        // ["A"]}, d1 gets ["B"] and d2 gets ["A"].
        if (groups->contains(device)) mine = (*groups)[device];
        else if (groups->contains("*")) mine = (*groups)["*"];
    }
    nlohmann::json reply = {{"id", id},
                            {"jsonrpc", "2.0"},
                            {"result", {{"device_groups", mine}, {"available_groups", available}}}};
    return {200, reply.dump()};
}

} // namespace playroom_server

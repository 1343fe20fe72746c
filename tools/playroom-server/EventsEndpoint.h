#pragma once
// "events": a JSON-RPC batch of usage events {"params": {..., "events": [records]},
// "jsonrpc": "2.0", "id"}. Each accepted record is appended as one line to a JSON-lines file.

#include <filesystem>
#include <mutex>
#include <vector>

#include "tools/playroom-server/Endpoint.h"

namespace playroom_server {

class EventsEndpoint final : public Endpoint {
public:
    explicit EventsEndpoint(std::filesystem::path eventsFile) : file_(std::move(eventsFile)) {}
    std::string name() const override { return "events"; }
    EndpointReply Handle(const std::string& body) override;

    // Every record accepted so far, in arrival order (also those of earlier runs in the file).
    std::vector<nlohmann::json> Received() const;
    const std::filesystem::path& file() const { return file_; }
    // Every batch request this endpoint accepted, as sent (envelope and records), in arrival order.
    std::vector<nlohmann::json> Batches() const;

private:
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::vector<nlohmann::json> batches_;
};

} // namespace playroom_server

/*
 * Checks a JSON-RPC batch, appends its records to the file and then keeps the whole request in
 * memory. One mutex covers both stores, so Received and Batches cannot run in the middle of an
 * append. Received reads the file back, while Batches knows only what this object accepted.
 */
#include "tools/playroom-server/EventsEndpoint.h"

#include <fstream>
#include <string>

namespace playroom_server {

EndpointReply EventsEndpoint::Handle(const std::string& body) {
    auto request = nlohmann::json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object()) return RpcError(400, nullptr, -32700, "parse error");
    const nlohmann::json id = request.value("id", nlohmann::json());
    const auto params = request.find("params");
    if (params == request.end() || !params->is_object()) return RpcError(400, id, -32602, "params missing");
    const auto events = params->find("events");
    if (events == params->end() || !events->is_array()) return RpcError(400, id, -32602, "params.events missing");
    // Read before the move below, after which params and events must not be used; id is a copy for
    // the same reason.
    const std::size_t count = events->size();
    {
        std::lock_guard lock(mutex_);
        std::ofstream out(file_, std::ios::app | std::ios::binary);
        if (!out) return RpcError(500, id, -32603, "cannot store events");
        for (const auto& record : *events) out << record.dump() << '\n';
        // Flushing brings buffered write errors out here, before the batch is acknowledged.
        out.flush();
        if (!out) return RpcError(500, id, -32603, "cannot store events");
        batches_.push_back(std::move(request));
    }
    // The count goes out as a string in a one-element array: three records give ["3"].
    nlohmann::json reply = {{"jsonrpc", "2.0"}, {"id", id}, {"result", {std::to_string(count)}}};
    return {200, reply.dump()};
}

std::vector<nlohmann::json> EventsEndpoint::Batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

std::vector<nlohmann::json> EventsEndpoint::Received() const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> records;
    std::ifstream in(file_, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        auto record = nlohmann::json::parse(line, nullptr, false);
        // A line that does not parse is skipped without losing the rest.
        if (!record.is_discarded()) records.push_back(std::move(record));
    }
    return records;
}

} // namespace playroom_server

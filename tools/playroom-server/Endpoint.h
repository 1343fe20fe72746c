#pragma once
// One JSON-RPC endpoint of the server, mounted at "/api/" + name() for POST.
// New endpoints (content bundles, account) derive from this and are added with
// PlayroomServer::Add.

#include <string>

#include <nlohmann/json.hpp>

namespace playroom_server {

struct EndpointReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

class Endpoint {
public:
    virtual ~Endpoint() = default;
    virtual std::string name() const = 0;
    // Called on a server thread, one request at a time per endpoint.
    virtual EndpointReply Handle(const std::string& body) = 0;

protected:
    static EndpointReply RpcError(int status, const nlohmann::json& id, int code, const std::string& message) {
        nlohmann::json reply = {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
        return {status, reply.dump()};
    }
};

} // namespace playroom_server

#pragma once
// One JSON-RPC endpoint of the server, mounted at "/api/" + name() for POST.
// New endpoints (content bundles, account) derive from this and are added with
// PlayroomServer::Add.

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace playroom_server {

struct EndpointReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

// A request as an endpoint that checks headers sees it (header names as sent).
struct EndpointRequest {
    std::string body;
    std::multimap<std::string, std::string> headers;
    std::string Header(const std::string& name) const {
        auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

class Endpoint {
public:
    virtual ~Endpoint() = default;
    virtual std::string name() const = 0;
    // Called on a server thread, one request at a time per endpoint.
    virtual EndpointReply Handle(const std::string& body) = 0;
    // The same with the request's headers; endpoints that need them override this one.
    virtual EndpointReply HandleRequest(const EndpointRequest& request) { return Handle(request.body); }

    // What the "malformed" and "rpc_error" faults send, in the endpoint's own encoding.
    virtual EndpointReply Malformed(const EndpointReply&) { return {200, R"({"jsonrpc": "2.0", "result": [)"}; }
    virtual EndpointReply Rejected() {
        return {200, R"({"jsonrpc": "2.0", "id": null, "error": {"code": -32000, "message": "rejected"}})"};
    }

protected:
    static EndpointReply RpcError(int status, const nlohmann::json& id, int code, const std::string& message) {
        nlohmann::json reply = {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
        return {status, reply.dump()};
    }
};

} // namespace playroom_server

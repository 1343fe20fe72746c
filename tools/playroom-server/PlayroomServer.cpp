/*
 * Puts the endpoints and the optional content, level and banner routes on one loopback HTTP
 * server, run on its own thread or on the caller's. Bind mounts the routes from what has been
 * registered so far, so anything added later gets no route. Each endpoint request is counted,
 * draws a fault and is then either answered by that fault or passed to the endpoint. Handlers keep
 * raw pointers into this object, which must therefore outlive the serving.
 */
#include "tools/playroom-server/PlayroomServer.h"

#include "tools/playroom-server/BannerRoutes.h"
#include "tools/playroom-server/ContentRoutes.h"
#include "tools/playroom-server/LevelRoutes.h"

#include <httplib.h>

#include <chrono>

namespace playroom_server {

PlayroomServer::PlayroomServer() : http_(std::make_unique<httplib::Server>()) {}

// Ends the serving thread before the endpoints, counters and fault switch its handlers use are
// destroyed.
PlayroomServer::~PlayroomServer() { Stop(); }

void PlayroomServer::AddEndpoint(std::unique_ptr<Endpoint> endpoint) {
    const std::string name = endpoint->name();
    // A second endpoint with the same name destroys the first, along with the object behind the
    // pointer Add returned, and starts its count at zero.
    counts_[name] = std::make_unique<std::atomic<int>>(0);
    endpoints_[name] = std::move(endpoint);
}

std::string PlayroomServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }

// Looks up without a lock, which relies on the map gaining no entries while requests run; the
// number itself is atomic. Unknown names give 0.
int PlayroomServer::requestCount(const std::string& endpointName) const {
    auto found = counts_.find(endpointName);
    return found == counts_.end() ? 0 : found->second->load();
}

void PlayroomServer::Mount() {
    for (auto& [name, endpoint] : endpoints_) {
        Endpoint* ep = endpoint.get();
        std::atomic<int>* count = counts_[name].get();
        http_->Post("/api/" + name, [this, ep, count, name](const httplib::Request& req, httplib::Response& res) {
            count->fetch_add(1);
            const FaultPlan fault = faults_.Take(name);
            switch (fault.fault) {
            case Fault::Status500:
                res.status = 500;
                res.set_content("internal error", "text/plain");
                return;
            case Fault::Status503:
                res.status = 503;
                res.set_content("unavailable", "text/plain");
                return;
            case Fault::CloseConnection:
                // Promises a body, then ends the connection before sending it.
                res.set_content_provider(
                    64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            case Fault::RpcError: {
                const EndpointReply rejected = ep->Rejected();
                res.status = rejected.status;
                res.set_content(rejected.body, rejected.contentType.c_str());
                return;
            }
            // LateReply and MalformedBody get past the switch because the endpoint must still
            // process the request; only its reply is altered.
            default:
                break;
            }
            EndpointRequest request{req.body, {}};
            for (const auto& [key, value] : req.headers) request.headers.emplace(key, value);
            EndpointReply reply = ep->HandleRequest(request);
            // Waits after the endpoint has run, so its effects, such as stored events, are already
            // in place while the client is still waiting.
            if (fault.fault == Fault::LateReply) faults_.WaitLate(fault, stopping_);
            if (fault.fault == Fault::MalformedBody) reply = ep->Malformed(reply);
            res.status = reply.status;
            res.set_content(reply.body, reply.contentType.c_str());
        });
    }
    if (!contentFolder_.empty()) {
        auto& count = counts_["content"];
        // Keeps a counter that already exists under this name, since an endpoint's handler may
        // hold a pointer to it.
        if (!count) count = std::make_unique<std::atomic<int>>(0);
        MountContentRoutes(*http_, contentFolder_, faults_, *count);
    }
    if (!levelsFolder_.empty()) {
        auto& count = counts_["levels"];
        if (!count) count = std::make_unique<std::atomic<int>>(0);
        MountLevelRoutes(*http_, levelsFolder_, faults_, *count);
    }
    if (serveBanners_) {
        auto& count = counts_["banners"];
        if (!count) count = std::make_unique<std::atomic<int>>(0);
        MountBannerRoutes(*http_, faults_, *count);
    }
    // This route draws no fault itself, so a plan that fails every request can still be changed or
    // cleared through it.
    http_->Post("/control/fault", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = nlohmann::json::parse(req.body, nullptr, false);
        std::optional<Fault> fault;
        if (body.is_object() && body["mode"].is_string()) fault = ParseFault(body["mode"].get<std::string>());
        if (!fault) {
            res.status = 400;
            res.set_content("unknown fault mode", "text/plain");
            return;
        }
        FaultPlan plan;
        plan.fault = *fault;
        plan.count = body.value("count", -1);
        plan.delaySeconds = body.value("delay", 2.0);
        plan.path = body.value("path", std::string());
        // Replaces the whole plan, with defaults for absent fields: {"mode": "503"} alone fails
        // every endpoint request until the next change.
        faults_.Set(plan);
        res.set_content(std::string("fault ") + FaultName(*fault), "text/plain");
    });
}

bool PlayroomServer::Bind(int port) {
    Mount();
    if (port == 0) {
        port_ = http_->bind_to_any_port("127.0.0.1");
        return port_ > 0;
    }
    if (!http_->bind_to_port("127.0.0.1", port)) return false;
    port_ = port;
    return true;
}

int PlayroomServer::Start(int port) {
    if (!Bind(port)) return -1;
    // The socket listens from Bind on, so connections made before the thread runs wait in its queue.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    // The flag is shared with the thread so that the loop below also ends when listening fails
    // before the server is ever seen running.
    thread_ = std::thread([this, ended] {
        http_->listen_after_bind();
        ended->store(true);
    });
    // Stop() only takes effect on a running server, so do not hand out one that is not yet.
    while (!http_->is_running() && !ended->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

bool PlayroomServer::Run(int port) {
    if (!Bind(port)) return false;
    return http_->listen_after_bind();
}

void PlayroomServer::Stop() {
    // Set before stopping, because handlers blocked in WaitLate poll this flag; a held reply would
    // otherwise keep its worker busy and the join below waiting.
    stopping_ = true;
    if (http_) http_->stop();
    // Not joinable after Run or an earlier Stop, so the destructor can call Stop again.
    if (thread_.joinable()) thread_.join();
}

} // namespace playroom_server

#pragma once
// The local server: plain HTTP on 127.0.0.1, JSON-RPC endpoints under "/api/", a fault
// switch, and a control endpoint for a server run as its own process:
//   POST /control/fault {"mode": "500"|"503"|"close"|"late"|"malformed"|"rpc_error"|"none",
//                        "count": n (-1 = until changed), "delay": seconds, "path": "events"}
//
//   playroom_server::PlayroomServer server;
//   server.Add(std::make_unique<playroom_server::EventsEndpoint>(dir / "events.jsonl"));
//   int port = server.Start();          // a free port; serves on its own thread
//   server.faults().Set({Fault::Status503, 1});

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "tools/playroom-server/Endpoint.h"
#include "tools/playroom-server/FaultSwitch.h"

namespace httplib {
class Server;
}

namespace playroom_server {

class PlayroomServer {
public:
    PlayroomServer();
    ~PlayroomServer();
    PlayroomServer(const PlayroomServer&) = delete;
    PlayroomServer& operator=(const PlayroomServer&) = delete;

    // Before Start. Returns the endpoint for direct inspection.
    template <class T>
    T* Add(std::unique_ptr<T> endpoint) {
        T* raw = endpoint.get();
        AddEndpoint(std::unique_ptr<Endpoint>(std::move(endpoint)));
        return raw;
    }

    // Before Start: serve content bundles from `folder` (see ContentRoutes.h).
    void ServeContent(std::filesystem::path folder) { contentFolder_ = std::move(folder); }
    // Before Start: serve the shapes game's level files from `folder` (see LevelRoutes.h).
    void ServeLevels(std::filesystem::path folder) { levelsFolder_ = std::move(folder); }

    // Before Start: serve the demo banner lists and pictures (see BannerRoutes.h).
    void ServeBanners() { serveBanners_ = true; }

    // Binds 127.0.0.1 (port 0: any free port) and serves on a thread. Returns the port, or -1.
    int Start(int port = 0);
    // Serves on the calling thread until Stop (for the stand-alone program).
    bool Run(int port);
    void Stop();

    int port() const { return port_; }
    std::string baseUrl() const; // "http://127.0.0.1:<port>/api/"
    FaultSwitch& faults() { return faults_; }
    int requestCount(const std::string& endpointName) const;

private:
    void AddEndpoint(std::unique_ptr<Endpoint> endpoint);
    bool Bind(int port);
    void Mount();

    std::unique_ptr<httplib::Server> http_;
    std::map<std::string, std::unique_ptr<Endpoint>> endpoints_;
    std::map<std::string, std::unique_ptr<std::atomic<int>>> counts_;
    FaultSwitch faults_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    int port_ = -1;
    std::filesystem::path contentFolder_;
    std::filesystem::path levelsFolder_;
    bool serveBanners_ = false;
};

} // namespace playroom_server

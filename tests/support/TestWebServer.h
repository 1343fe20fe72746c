#pragma once
// A cpp-httplib server for tests on 127.0.0.1, serving on its own thread. Start() returns only
// once the server runs: httplib's stop() is lost on a server whose listening loop has not begun,
// and the join in the destructor would then wait forever.
//
//   test::TestWebServer web;
//   web->Get("/hello", handler);
//   int port = web.Start();
//
// Header-only: a test that uses it links cpp-httplib (for example through playroom_server).

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace engine::test {

class TestWebServer {
public:
    TestWebServer() = default;
    TestWebServer(const TestWebServer&) = delete;
    TestWebServer& operator=(const TestWebServer&) = delete;
    ~TestWebServer() { Stop(); }

    httplib::Server* operator->() { return &server_; }
    httplib::Server& server() { return server_; }

    // Binds a free port and serves; returns the port, or -1 when nothing could be bound.
    int Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return port_ = -1;
        auto ended = std::make_shared<std::atomic<bool>>(false);
        thread_ = std::thread([this, ended] {
            server_.listen_after_bind();
            ended->store(true);
        });
        // The socket already accepts into its queue; wait only for the loop, so stop() is honoured.
        while (!server_.is_running() && !ended->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return port_;
    }

    void Stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

} // namespace engine::test

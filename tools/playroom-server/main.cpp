// playroom-server: the maker's endpoints on 127.0.0.1 for development and tests.
//   playroom-server [--port N] [--data DIR] [--groups FILE] [--content DIR] [--levels DIR] [--fault MODE[:COUNT]]
//                   [--account-key-file FILE]
// Events are appended to DIR/events.jsonl; groups come from FILE (see DeviceGroupsEndpoint.h).

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/playroom-server/AccountEndpoint.h"
#include "tools/playroom-server/DeviceGroupsEndpoint.h"
#include "tools/playroom-server/EventsEndpoint.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace {
// Points at main's local server; a signal handler is passed no context of its own. Null until the
// server is configured.
playroom_server::PlayroomServer* gServer = nullptr;
void OnSignal(int) {
    if (gServer) gServer->Stop();
}
} // namespace

// Reads the options, assembles the server and serves on this thread until stopped. Exits with 2
// for bad arguments or a missing access key, 1 when serving fails and 0 otherwise.
int main(int argc, char** argv) {
    int port = 8787;
    std::filesystem::path data = ".";
    std::filesystem::path groups = "groups.json";
    std::filesystem::path content;
    std::filesystem::path levels;
    std::filesystem::path accountKeyFile;
    playroom_server::FaultPlan fault;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option needs a value, so one left without it at the end falls through to the usage
        // text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--data" && hasValue) {
            data = argv[++i];
        } else if (arg == "--content" && hasValue) {
            content = argv[++i];
        } else if (arg == "--levels" && hasValue) {
            levels = argv[++i];
        } else if (arg == "--account-key-file" && hasValue) {
            accountKeyFile = argv[++i];
        } else if (arg == "--groups" && hasValue) {
            groups = argv[++i];
        } else if (arg == "--fault" && hasValue) {
            std::string spec = argv[++i];
            const size_t colon = spec.find(':');
            // "503:2" gives mode 503 for two requests. Without a colon the whole text is the mode,
            // and the count stays at -1, meaning every request.
            auto mode = playroom_server::ParseFault(spec.substr(0, colon));
            if (!mode) {
                std::cerr << "unknown fault mode: " << spec << "\n";
                return 2;
            }
            fault.fault = *mode;
            if (colon != std::string::npos) fault.count = std::atoi(spec.c_str() + colon + 1);
        } else {
            std::cerr << "usage: playroom-server [--port N] [--data DIR] [--groups FILE] [--content DIR] [--levels DIR] [--fault MODE[:COUNT]] [--account-key-file FILE]\n"
                         "fault modes: none 500 503 close late malformed rpc_error\n";
            return 2;
        }
    }
    std::error_code ec;
    // Does not throw. If the folder cannot be made, the server still starts, and event batches are
    // answered with 500 because their file does not open.
    std::filesystem::create_directories(data, ec);

    playroom_server::PlayroomServer server;
    server.Add(std::make_unique<playroom_server::EventsEndpoint>(data / "events.jsonl"));
    server.Add(std::make_unique<playroom_server::DeviceGroupsEndpoint>(groups));
    if (!accountKeyFile.empty()) {
        // The access key comes from a file, so that it shows up in no process list.
        std::ifstream in(accountKeyFile);
        std::string key;
        // Only the first line counts as the key. An unreadable file or an empty first line ends
        // the program instead of starting without the account endpoint.
        std::getline(in, key);
        if (key.empty()) {
            std::cerr << "playroom-server: no access key in " << accountKeyFile << "\n";
            return 2;
        }
        server.Add(std::make_unique<playroom_server::AccountEndpoint>(key));
    }
    server.ServeBanners();
    if (!content.empty()) server.ServeContent(content);
    if (!levels.empty()) server.ServeLevels(levels);
    // Set before serving begins, so the very first request can already meet the fault.
    server.faults().Set(fault);
    // Assigned before the handlers are installed, so that a signal finds the server to stop.
    gServer = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Printed before the port is bound, because Run does not return while serving; if binding
    // fails, the error below follows this line.
    std::cout << "playroom-server: serving http://127.0.0.1:" << port << "/api/" << std::endl;
    if (!server.Run(port)) {
        std::cerr << "playroom-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    return 0;
}

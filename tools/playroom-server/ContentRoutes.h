#pragma once
// The content server: GET /content/catalog.json and GET /content/bundles/<file>, served from
// a folder holding "catalog.json" and "bundles/". Requests count under "content"; a fault
// planned for path "content" applies (a closed connection sends half the body, then stops).

#include <atomic>
#include <filesystem>

namespace httplib {
class Server;
}

namespace playroom_server {

class FaultSwitch;

void MountContentRoutes(httplib::Server& http, std::filesystem::path folder, FaultSwitch& faults,
                        std::atomic<int>& requests);

} // namespace playroom_server

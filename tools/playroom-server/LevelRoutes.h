#pragma once
// The shapes game's level server: GET /shapes/colors.xml, /shapes/sizes.xml and
// /shapes/names.xml, served from a folder holding those three files. Requests count under
// "levels"; a fault planned for path "levels" (or for one file's path) applies: 500/503 answer
// with that status, "malformed" sends a cut-off document, "close" drops the connection mid-body.

#include <atomic>
#include <filesystem>

namespace httplib {
class Server;
}

namespace playroom_server {

class FaultSwitch;

void MountLevelRoutes(httplib::Server& http, std::filesystem::path folder, FaultSwitch& faults, std::atomic<int>& requests);

} // namespace playroom_server

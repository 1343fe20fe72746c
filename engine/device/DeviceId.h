#pragma once
// Desktop device id: a random UUID created on first use and kept in a file, so it stays the
// same across launches of one installation.

#include <filesystem>
#include <string>

namespace engine {

class DesktopDeviceId {
public:
    // Reads the id kept at `path`, or creates one there. A damaged file is replaced. When the file
    // cannot be read or written (read-only folder, a folder in its place) the new id is only
    // returned, logged, and lives for the session.
    static std::string LoadOrCreate(const std::filesystem::path& path);
};

} // namespace engine

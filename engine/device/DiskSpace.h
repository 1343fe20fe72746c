#pragma once
// Free space for downloads, as the disk-space plug-in reports it: megabytes (10^6 bytes) free
// on the file system of the app's data folder. Tests set a fixed answer.

#include <optional>

namespace engine {

class DiskSpace {
public:
    static double GetExternalAvailableSpaceInMB();
    // nullopt: measure the real file system again.
    static void SetOverride(std::optional<double> megabytes);
};

} // namespace engine

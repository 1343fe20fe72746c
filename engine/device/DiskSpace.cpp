/*
 * Reports free megabytes from a fixed override if one is set, otherwise from the file system
 * holding the data folder.
 */
#include "engine/device/DiskSpace.h"

#include <sys/statvfs.h>

#include <atomic>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {
std::optional<double> gOverride;
} // namespace

double DiskSpace::GetExternalAvailableSpaceInMB() {
    if (gOverride) return *gOverride;
    std::filesystem::path folder = Application::persistentDataPath();
    // The data folder may not exist yet, so the nearest existing parent is measured.
    std::error_code ec;
    while (!folder.empty() && !std::filesystem::exists(folder, ec)) folder = folder.parent_path();
    struct statvfs info {};
    if (folder.empty() || statvfs(folder.c_str(), &info) != 0) {
        Debug::LogWarning("disk space: cannot measure the data folder's file system");
        return 0;
    }
    // Blocks open to unprivileged users times the fragment size: 1000000 * 4096 / 1e6 is 4096 MB.
    return static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize) / 1e6;
}

void DiskSpace::SetOverride(std::optional<double> megabytes) { gOverride = megabytes; }

} // namespace engine

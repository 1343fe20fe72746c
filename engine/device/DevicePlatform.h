#pragma once
// The Android-side services the shell calls (run-time permissions, the permission plug-in,
// native dialogs and the settings screen, links), chosen at start-up: desktop behaviour in the
// app, scripted fakes in tests. Main thread only.
//
//   engine::DevicePlatform::InstallDesktop(settingsFile);   // app start-up
//   auto fakes = engine::DevicePlatform::InstallFakes();     // tests

#include <filesystem>
#include <memory>

#include "engine/device/LinkOpener.h"
#include "engine/device/PermissionPlugin.h"
#include "engine/device/RuntimePermissions.h"
#include "engine/device/SystemDialogs.h"

namespace engine {

struct DevicePlatformFakes {
    std::shared_ptr<ScriptedRuntimePermissions> permissions;
    std::shared_ptr<ScriptedPermissionPlugin> plugin;
    std::shared_ptr<RecordingSystemDialogs> dialogs;
    std::shared_ptr<RecordingLinkOpener> links;
};

class DevicePlatform {
public:
    // Desktop services reading `settingsFile` (the app's "settings.json").
    static void InstallDesktop(const std::filesystem::path& settingsFile);
    static DevicePlatformFakes InstallFakes();
    static void Reset();

    // When nothing was installed, the desktop services over
    // <Application::persistentDataPath()>/settings.json are installed on first use.
    static RuntimePermissions& permissions();
    static PermissionPlugin& permissionPlugin();
    static SystemDialogs& dialogs();
    static LinkOpener& links();
};

} // namespace engine

/*
 * Keeps one set of permission, dialog and link services per runtime. The accessors reach it
 * through Ensure(), which fills an empty set with desktop services, so code may call them before
 * any explicit install.
 */
#include "engine/device/DevicePlatform.h"

#include "engine/core/Application.h"
#include "engine/core/ModuleState.h"

namespace engine {
namespace {
struct Services {
    std::shared_ptr<RuntimePermissions> permissions;
    std::shared_ptr<PermissionPlugin> plugin;
    std::shared_ptr<SystemDialogs> dialogs;
    std::shared_ptr<LinkOpener> links;
};

// Installed per runtime: a new runtime starts with none.
Services& Current() { return ModuleState<Services>::Get(); }

Services& Ensure() {
    Services& s = Current();
    // Only permissions is tested, which is enough because both installers fill all four pointers
    // together and Reset clears them together.
    if (!s.permissions) DevicePlatform::InstallDesktop(std::filesystem::path(Application::persistentDataPath()) / "settings.json");
    return s;
}
} // namespace

void DevicePlatform::InstallDesktop(const std::filesystem::path& settingsFile) {
    Current() = Services{std::make_shared<DesktopRuntimePermissions>(settingsFile),
                         std::make_shared<DesktopPermissionPlugin>(settingsFile),
                         std::make_shared<DesktopSystemDialogs>(settingsFile), std::make_shared<DesktopLinkOpener>()};
}

DevicePlatformFakes DevicePlatform::InstallFakes() {
    DevicePlatformFakes fakes{std::make_shared<ScriptedRuntimePermissions>(), std::make_shared<ScriptedPermissionPlugin>(),
                              std::make_shared<RecordingSystemDialogs>(), std::make_shared<RecordingLinkOpener>()};
    // The slot and the returned struct share the same objects, so a test can script or inspect a
    // fake while the app code uses it.
    Current() = Services{fakes.permissions, fakes.plugin, fakes.dialogs, fakes.links};
    return fakes;
}

// The next accessor call after this installs the desktop services again.
void DevicePlatform::Reset() { Current() = Services{}; }

RuntimePermissions& DevicePlatform::permissions() { return *Ensure().permissions; }
PermissionPlugin& DevicePlatform::permissionPlugin() { return *Ensure().plugin; }
SystemDialogs& DevicePlatform::dialogs() { return *Ensure().dialogs; }
LinkOpener& DevicePlatform::links() { return *Ensure().links; }

} // namespace engine

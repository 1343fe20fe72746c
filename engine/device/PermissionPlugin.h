#pragma once
// The maker's Android permission plug-in: static calls of its Java class, each with the current
// activity first. Its answers are engine plug-in messages (engine::PostPluginMessage) to the
// object named by `SetCallbackObject`:
//   grantPermission -> method `callbackMethod`, payload {"result": "PERMISSION_GRANTED" or
//                      "PERMISSION_DENIED", "rejects": [refused names]}
//   showDialog      -> its button sends method `method` to `objectName` with the permission name.
//
// Desktop: states come from the settings file's "permissions" object (see RuntimePermissions.h),
// dialogs are answered as its "dialog_answer" says, "OpenSettings" is logged (with exit the app
// quits: it cannot go on without the permission).

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/device/RuntimePermissions.h"

namespace engine {

class PermissionPlugin {
public:
    virtual ~PermissionPlugin() = default;
    // The plug-in's static field naming the object that receives its answers.
    virtual void SetCallbackObject(const std::string& objectName) = 0;
    virtual void grantPermission(const std::vector<std::string>& permissions, const std::string& callbackMethod) = 0;
    virtual bool hasPermission(const std::string& permission) = 0;
    // Android would still show its own request for it.
    virtual bool shouldShowRequestPermission(const std::string& permission) = 0;
    virtual void showDialog(const std::string& title, const std::string& message, const std::string& button,
                            const std::string& objectName, const std::string& method, const std::string& permission) = 0;
    virtual void OpenSettings(bool exit) = 0;

    static constexpr const char* kGranted = "PERMISSION_GRANTED";
    static constexpr const char* kDenied = "PERMISSION_DENIED";
    // The JSON text of an answer.
    static std::string AnswerJson(const std::vector<std::string>& rejects);
};

class DesktopPermissionPlugin final : public PermissionPlugin {
public:
    explicit DesktopPermissionPlugin(const std::filesystem::path& settingsFile);
    void SetCallbackObject(const std::string& objectName) override;
    void grantPermission(const std::vector<std::string>& permissions, const std::string& callbackMethod) override;
    bool hasPermission(const std::string& permission) override;
    bool shouldShowRequestPermission(const std::string& permission) override;
    void showDialog(const std::string& title, const std::string& message, const std::string& button,
                    const std::string& objectName, const std::string& method, const std::string& permission) override;
    void OpenSettings(bool exit) override;

private:
    DesktopRuntimePermissions states_;
    bool pressPositive_ = true;
    std::string callbackObject_;
};

// Test fake: records every call; answers and dialog buttons are sent by the test.
class ScriptedPermissionPlugin final : public PermissionPlugin {
public:
    struct Grant {
        std::vector<std::string> permissions;
        std::string callbackMethod;
    };
    struct Dialog {
        std::string title, message, button, objectName, method, permission;
    };

    std::map<std::string, bool> granted;     // hasPermission answers (absent: false)
    std::map<std::string, bool> requestable; // shouldShowRequestPermission answers (absent: false)
    std::string callbackObject;
    std::vector<Grant> grants;
    std::vector<Dialog> dialogs;
    std::vector<bool> openSettings; // the exit argument of each call
    std::vector<std::string> calls; // method names, in order

    void SetCallbackObject(const std::string& objectName) override;
    void grantPermission(const std::vector<std::string>& permissions, const std::string& callbackMethod) override;
    bool hasPermission(const std::string& permission) override;
    bool shouldShowRequestPermission(const std::string& permission) override;
    void showDialog(const std::string& title, const std::string& message, const std::string& button,
                    const std::string& objectName, const std::string& method, const std::string& permission) override;
    void OpenSettings(bool exit) override;

    // Sends `payload` (any text, malformed too) to the last grant's callback method. False without a grant.
    bool AnswerLastGrant(const std::string& payload);
    // Presses the last dialog's button from another thread, as the plug-in's UI thread does.
    bool PressLastDialogButton();
};

} // namespace engine

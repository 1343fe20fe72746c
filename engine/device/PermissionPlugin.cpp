/*
 * Answers permission requests in two ways, one driven by a settings file and one by a test. The
 * desktop class looks states up in its DesktopRuntimePermissions member and posts the reply before
 * grantPermission returns. The scripted class only records requests and dialogs; its replies go
 * out when the test calls AnswerLastGrant or PressLastDialogButton. In both, grant answers go to
 * the object last named through SetCallbackObject, so that call must come first, while dialog
 * answers go to the object passed to showDialog.
 */
#include "engine/device/PermissionPlugin.h"

#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

// An empty list means granted, so a request for no names at all is granted too. One refused name
// is enough for PERMISSION_DENIED; the ordered JSON type keeps "result" ahead of "rejects".
std::string PermissionPlugin::AnswerJson(const std::vector<std::string>& rejects) {
    nlohmann::ordered_json answer;
    answer["result"] = rejects.empty() ? kGranted : kDenied;
    answer["rejects"] = rejects;
    return answer.dump();
}

// The file is read twice: states_ takes the permissions from it, the body only the dialog answer.
// Bad JSON is passed over quietly here because states_ has already logged it.
DesktopPermissionPlugin::DesktopPermissionPlugin(const std::filesystem::path& settingsFile) : states_(settingsFile) {
    std::ifstream in(settingsFile);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return;
    auto found = root.find("dialog_answer");
    // Only the exact string "cancel" turns the button press off; a missing key, another type or
    // another text leaves it on.
    if (found != root.end() && found->is_string()) pressPositive_ = found->get<std::string>() != "cancel";
}

void DesktopPermissionPlugin::SetCallbackObject(const std::string& objectName) { callbackObject_ = objectName; }

void DesktopPermissionPlugin::grantPermission(const std::vector<std::string>& permissions,
                                              const std::string& callbackMethod) {
    std::vector<std::string> rejects;
    // Empty names are skipped rather than refused. Denied and blocked names both land in rejects,
    // and the request changes no state.
    for (const std::string& name : permissions)
        if (!name.empty() && !states_.HasUserAuthorizedPermission(name)) rejects.push_back(name);
    PostPluginMessage(callbackObject_, callbackMethod, AnswerJson(rejects));
}

bool DesktopPermissionPlugin::hasPermission(const std::string& permission) {
    return states_.HasUserAuthorizedPermission(permission);
}

bool DesktopPermissionPlugin::shouldShowRequestPermission(const std::string& permission) {
    // False for a granted permission and also for a blocked one, since no request would appear for
    // it.
    return states_.StateOf(permission) == PermissionState::Denied;
}

void DesktopPermissionPlugin::showDialog(const std::string& title, const std::string& message, const std::string& button,
                                         const std::string& objectName, const std::string& method,
                                         const std::string& permission) {
    Debug::Log("permission dialog: \"" + title + "\" - " + message + " [" + button + "]" +
               (pressPositive_ ? " pressed" : " cancelled"));
    // A cancelled dialog sends no message, so the caller must not wait for one.
    if (pressPositive_) PostPluginMessage(objectName, method, permission);
}

void DesktopPermissionPlugin::OpenSettings(bool exit) {
    Debug::Log(std::string("permission plug-in: the app's settings screen would open here") +
               (exit ? "; the app cannot go on and quits" : ""));
    if (exit) Application::Quit();
}

void ScriptedPermissionPlugin::SetCallbackObject(const std::string& objectName) {
    calls.push_back("SetCallbackObject");
    callbackObject = objectName;
}

void ScriptedPermissionPlugin::grantPermission(const std::vector<std::string>& permissions,
                                               const std::string& callbackMethod) {
    calls.push_back("grantPermission");
    grants.push_back({permissions, callbackMethod});
}

bool ScriptedPermissionPlugin::hasPermission(const std::string& permission) {
    calls.push_back("hasPermission");
    // Looked up with find, because operator[] would add an entry to the map the test has set up.
    auto found = granted.find(permission);
    return found != granted.end() && found->second;
}

bool ScriptedPermissionPlugin::shouldShowRequestPermission(const std::string& permission) {
    calls.push_back("shouldShowRequestPermission");
    auto found = requestable.find(permission);
    return found != requestable.end() && found->second;
}

void ScriptedPermissionPlugin::showDialog(const std::string& title, const std::string& message, const std::string& button,
                                          const std::string& objectName, const std::string& method,
                                          const std::string& permission) {
    calls.push_back("showDialog");
    dialogs.push_back({title, message, button, objectName, method, permission});
}

void ScriptedPermissionPlugin::OpenSettings(bool exit) {
    calls.push_back("OpenSettings");
    openSettings.push_back(exit);
}

bool ScriptedPermissionPlugin::AnswerLastGrant(const std::string& payload) {
    if (grants.empty()) return false;
    // The grant stays in the list, so a test can answer it again with another payload.
    PostPluginMessage(callbackObject, grants.back().callbackMethod, payload);
    return true;
}

bool ScriptedPermissionPlugin::PressLastDialogButton() {
    if (dialogs.empty()) return false;
    Dialog d = dialogs.back();
    // Joining means the message has been posted by the time this returns, while still coming from
    // a different thread.
    std::thread ui([d] { PostPluginMessage(d.objectName, d.method, d.permission); });
    ui.join();
    return true;
}

} // namespace engine

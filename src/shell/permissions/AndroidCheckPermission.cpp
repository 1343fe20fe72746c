/*
 * Drives each permission flow as a chain of messages: a request carries the name of the method
 * that is to receive the answer, so the next step starts when that name is looked up in the method
 * table, not when the call returns. The camera chain goes from request to refusal, explanation,
 * second request, second explanation and settings, and a grant at either request ends it in
 * RunGranted. The plug-in work and the task texts belong to the linked AndroidPermissions; without
 * that link the steps do nothing.
 */
#include "src/shell/permissions/AndroidCheckPermission.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "src/foundation/NDebug.h"

namespace {
constexpr const char* kCamera = "android.permission.CAMERA";
}

// The latest component to awake takes over `instance`; an earlier one is not disabled.
void AndroidCheckPermission::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AndroidCheckPermission::OnDestroy() {
    // Cleared only while it still points here, so destroying an older component does not wipe a
    // newer one's registration.
    if (instance.get() == this) instance = nullptr;
}

// Runs whatever sits in the plug-in wrapper's single callback slot, which the start-up flow uses
// too: Success by default, or the callback last given to AddSuccessCallback.
void AndroidCheckPermission::RunGranted() {
    if (AndroidPermissions* p = m_AndroidPermissions.get())
        if (p->onGranded) p->onGranded();
}

void AndroidCheckPermission::OnWriteExternalStorageDialog(const std::string& permission) {
    if (AndroidPermissions* p = m_AndroidPermissions.get()) p->requestPermissions({permission}, "OnWriteExternalStorageRequest");
}

void AndroidCheckPermission::OnWriteExternalStorageRequest(const std::string& data) {
    if (AndroidPermissions::IsGrantedAnswer(data)) {
        RunGranted();
    } else if (AndroidPermissions* p = m_AndroidPermissions.get()) {
        // The short name is enough, since Decline looks the task up by its normalized name. A
        // permission that is not in the task list raises nothing.
        p->Decline("WRITE_EXTERNAL_STORAGE");
    }
}

void AndroidCheckPermission::OnCameraDialog(const std::string& permission) {
    NDebug::Log("OnCameraDialog");
    OnCameraDialogWitchCallback(permission, "OnCameraRequest");
}

void AndroidCheckPermission::OnCameraDialogWitchCallback(const std::string& permission, const std::string& callback) {
    NDebug::Log("OnCameraDialogWitchCallback");
    if (AndroidPermissions* p = m_AndroidPermissions.get()) p->requestPermissions({permission}, callback);
}

void AndroidCheckPermission::OnCameraRequest(const std::string& data) {
    NDebug::Log("OnCameraRequest");
    if (AndroidPermissions::IsGrantedAnswer(data)) {
        RunGranted();
    } else if (AndroidPermissions* p = m_AndroidPermissions.get()) {
        p->Decline("CAMERA");
    }
}

// Passing this object and method overrides the callback target stored in the task's onAbort. The
// task still needs a persistent onAbort entry, or ShowRequestDescription returns without a dialog.
void AndroidCheckPermission::OnCameraDecline() {
    NDebug::Log("OnCameraDecline");
    const std::string target = gameObject()->name;
    const std::string method = "RepeateCameraRequest";
    if (AndroidPermissions* p = m_AndroidPermissions.get()) p->ShowRequestDescription(kCamera, &target, &method, false);
}

void AndroidCheckPermission::RepeateCameraRequest() {
    NDebug::Log("RepeateCameraRequest");
    // Naming another answer method is what marks this as the second attempt: a refusal now leads
    // towards the settings, not back to the first explanation.
    OnCameraDialogWitchCallback(kCamera, "OnRepeateCameraDecline");
}

// Receives a grant as well as a refusal, despite its name.
void AndroidCheckPermission::OnRepeateCameraDecline(const std::string& data) {
    NDebug::Log("OnRepeateCameraDecline");
    if (AndroidPermissions::IsGrantedAnswer(data)) {
        RunGranted();
        return;
    }
    const std::string target = gameObject()->name;
    const std::string method = "OpenSettingsWithoutExit";
    if (AndroidPermissions* p = m_AndroidPermissions.get()) p->ShowRequestDescription(kCamera, &target, &method, true);
}

void AndroidCheckPermission::OpenSettingsWithoutExit() {
    NDebug::Log("OpenSettingsWithoutExit");
    AndroidPermissions* p = m_AndroidPermissions.get();
    // If the plug-in says the request can still be shown, nothing opens. False keeps this path
    // apart from ToQuit, which passes true.
    if (p && !p->CanShowPermissionRequest(kCamera)) p->OpenSettings(false);
}

// Built once, on top of the base class's entries. The names must match the callback strings used
// above, and the casts pick the overloads that take the permission name sent with a dialog's
// message.
const engine::MethodTable* AndroidCheckPermission::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable())
            .Add("OnWriteExternalStorageDialog", &AndroidCheckPermission::OnWriteExternalStorageDialog)
            .Add("OnWriteExternalStorageRequest", &AndroidCheckPermission::OnWriteExternalStorageRequest)
            .Add("OnCameraDialog", &AndroidCheckPermission::OnCameraDialog)
            .Add("OnCameraRequest", &AndroidCheckPermission::OnCameraRequest)
            .Add("OnCameraDecline", &AndroidCheckPermission::OnCameraDecline)
            .Add("RepeateCameraRequest",
                 static_cast<void (AndroidCheckPermission::*)(const std::string&)>(&AndroidCheckPermission::RepeateCameraRequest))
            .Add("OnRepeateCameraDecline", &AndroidCheckPermission::OnRepeateCameraDecline)
            .Add("OpenSettingsWithoutExit", static_cast<void (AndroidCheckPermission::*)(const std::string&)>(
                                                &AndroidCheckPermission::OpenSettingsWithoutExit));
    return &table;
}

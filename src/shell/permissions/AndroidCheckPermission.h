#pragma once
// The camera and external-storage flows over the permission plug-in, driven by its messages: a
// refused camera permission is explained once, asked again, explained with the second message,
// and finally leads to the settings screen without leaving the app. Kept across scene loads.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/shell/permissions/AndroidPermissions.h"

class AndroidCheckPermission : public engine::Behaviour {
public:
    static inline engine::Ref<AndroidCheckPermission> instance;
    engine::Ref<AndroidPermissions> m_AndroidPermissions;

    void Awake() override;
    void OnDestroy() override;

    void OnWriteExternalStorageDialog(const std::string& permission);
    void OnWriteExternalStorageRequest(const std::string& data);
    void OnCameraDialog(const std::string& permission);
    void OnCameraDialogWitchCallback(const std::string& permission, const std::string& callback);
    void OnCameraRequest(const std::string& data);
    void OnCameraDecline();
    void RepeateCameraRequest();
    // Reached by the explanation dialog's button, whose message carries the permission name.
    void RepeateCameraRequest(const std::string& /*permission*/) { RepeateCameraRequest(); }
    void OnRepeateCameraDecline(const std::string& data);
    void OpenSettingsWithoutExit();
    void OpenSettingsWithoutExit(const std::string& /*permission*/) { OpenSettingsWithoutExit(); }

    const engine::MethodTable* methodTable() const override;

private:
    void RunGranted();
};

#pragma once
// Start-up permissions over the engine's own requests: each requested permission is asked for
// until it is granted, explaining with a native dialog when refused (and offering the app's
// settings screen); then the next scene in build order loads.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class AndroidPermissionsResolver : public engine::Behaviour {
public:
    struct PermissionDescription {
        bool request = false;
        std::string permissionID = "android.permission.*";
        std::string titleTerm, messageTerm, yesTextTerm;
        std::string askTitleTerm, askMessageTerm, askYesTextTerm;
    };

    // Set from the dialog's button on another thread; copies of the component get their own flag.
    class SharedFlag {
    public:
        SharedFlag() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
        SharedFlag(const SharedFlag& other) : SharedFlag() { Store(other.Load()); }
        SharedFlag& operator=(const SharedFlag& other) {
            Store(other.Load());
            return *this;
        }
        bool Load() const { return flag_->load(); }
        void Store(bool v) { flag_->store(v); }
        std::shared_ptr<std::atomic<bool>> shared() const { return flag_; }

    private:
        std::shared_ptr<std::atomic<bool>> flag_;
    };

    std::vector<PermissionDescription> permissions;
    PermissionDescription cameraPermission, microphonePermission, fineLocationPermission, coarseLocationPermission,
        externalStorageReadPermission, externalStorageWritePermission;
    bool isOnFocus = false;
    SharedFlag yesPressed;
    bool checkFocusChanged = false;
    bool focusChanged = false;

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;

    void GoNextScene();

    const engine::MethodTable* methodTable() const override;

private:
    engine::Routine RequestPermissions();
    // Android's rationale check; a failing check is logged and answers true.
    static bool ShouldShowRationale(const std::string& permission);
    void ShowDialog(const std::string& titleTerm, const std::string& messageTerm, const std::string& yesTerm);
};

// Advances a scene bound to a control or an animation to the next scene in build order.
class SwitchToMenu : public engine::Behaviour {
public:
    void SwitchScene();
    const engine::MethodTable* methodTable() const override;
};

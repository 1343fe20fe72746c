#pragma once
// Start-up permissions over the maker's permission plug-in: the critical tasks are checked and
// requested; the plug-in answers by engine message ("result", "rejects" as JSON) and shows the
// explanation dialogs, whose buttons call back by message too. `onSuccess` (bound in the scene)
// is raised once the permissions are settled. Kept across scene loads.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"

class AndroidPermissions : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    struct PermissionTask {
        std::string permission;
        std::string titleTerm, messageTerm, secondeMessageTerm, buttonTerm;
        bool isCritical = false;
        // Its first persistent entry names the object and method the explanation dialog calls back.
        engine::CallbackList<> onAbort;
        engine::CallbackList<> onDecline;
    };

    static inline engine::Ref<AndroidPermissions> instance;
    std::string qualifiedKessaActivity = "com.playroom.engine.PlayerActivity";
    std::vector<PermissionTask> permissions;
    engine::CallbackList<> onSuccess;
    Callback onGranded;
    std::string c_TitleTerm, c_MessageTerm, c_ButtonTerm;
    static constexpr const char* PERMISSION_GRANTED = "PERMISSION_GRANTED";
    static constexpr const char* PERMISSION_DENIED = "PERMISSION_DENIED";
    std::map<std::string, int> cachePermissions;

    void Awake() override;
    void OnDestroy() override;

    void Request();
    void requestPermissions(const std::vector<std::string>& names, const std::string& callback);
    void permissionRequestCallbackFirst(const std::string& data);
    void VerifyCriticalPermissions(const Callback& callback);
    void ShowRequestDescription(PermissionTask& task, const std::string* o_Target, const std::string* o_Callback,
                                bool isRepeate);
    void ShowRequestDescription(const std::string& permission, const std::string* o_Target,
                                const std::string* o_Callback, bool isRepeate);
    void Success();
    void Granded();
    void Decline(const std::string& permission);
    void GoToQuit(const std::string& permission);
    void OpenSettings(bool exit);
    void ToQuit(const std::string& permission);
    bool CanShowPermissionRequest(const std::string& permission);
    bool HasPermission(const std::string& permission);
    PermissionTask* getPermission(const std::string& permission);
    AndroidPermissions* AddSuccessCallback(Callback callback);
    void GoNextScene();

    // "CAMERA" and "android.permission.CAMERA" name the same permission.
    static std::string Normalize(const std::string& permission);
    // True when `data` is a JSON object whose "result" is "PERMISSION_GRANTED".
    static bool IsGrantedAnswer(const std::string& data);

    const engine::MethodTable* methodTable() const override;
};

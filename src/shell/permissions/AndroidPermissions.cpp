/*
 * Turns the task list into plug-in calls and leads the answers back to callbacks. Awake indexes
 * the tasks, registers this object for answers and checks the critical ones; a blocked one brings
 * up the quit dialog, otherwise the request goes out. Its answer then either opens an explanation
 * for a rejected task or runs `onGranded`, a single slot that other flows share. The index stores
 * positions in `permissions`, so that list must not be reordered after Awake.
 */
#include "src/shell/permissions/AndroidPermissions.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DevicePlatform.h"
#include "engine/text/Json.h"
#include "engine/text/Localization.h"

namespace {
constexpr const char* kPrefix = "android.permission.";

std::string TranslateOr(const std::string& term, const std::string& fallback) {
    std::string text = engine::Localization::GetTerm(term);
    return text.empty() ? fallback : text;
}

// A component is addressed by its game object's name, because dialog messages are sent to a named
// object. Null gives an empty name.
std::string ObjectNameOf(engine::Object* target) {
    if (!target) return {};
    if (auto* component = dynamic_cast<engine::Component*>(target)) return component->gameObject()->name;
    return target->name;
}
} // namespace

// The prefix counts wherever it occurs in the name, so normalizing twice changes nothing. A name
// without it always gains it: "com.example.X" becomes "android.permission.com.example.X".
std::string AndroidPermissions::Normalize(const std::string& permission) {
    return permission.find(kPrefix) == std::string::npos ? kPrefix + permission : permission;
}

// Empty, malformed or incomplete data counts as a refusal here, the opposite of
// permissionRequestCallbackFirst.
bool AndroidPermissions::IsGrantedAnswer(const std::string& data) {
    if (data.empty()) return false;
    auto parsed = engine::Json::Parse(data, "permission answer");
    if (!parsed || !parsed->is_object()) return false;
    auto result = parsed->find("result");
    return result != parsed->end() && result->is_string() && result->get<std::string>() == PERMISSION_GRANTED;
}

void AndroidPermissions::Awake() {
    // The first instance stays in charge. A later one is disabled before it can touch the
    // plug-in's callback object, and its OnDestroy leaves `instance` alone.
    if (instance && instance.get() != this) {
        SetEnabled(false);
        engine::Debug::LogWarning("AndroidPermissions already instatiate");
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    instance = this;
    // Fills the slot with the default, so a callback added to this component before Awake is
    // overwritten.
    onGranded = engine::IfAlive(this, [](AndroidPermissions* p) { p->Success(); });
    cachePermissions.clear();
    // Keys are normalized, so with "CAMERA" at 0 and "android.permission.CAMERA" at 3 there is one
    // entry and the later index, 3, wins.
    for (std::size_t i = 0; i < permissions.size(); ++i) cachePermissions[Normalize(permissions[i].permission)] = static_cast<int>(i);
    engine::DevicePlatform::permissionPlugin().SetCallbackObject(gameObject()->name);
    // Must come last: GoToQuit finds its task through the index, and the answers go to the object
    // registered above.
    VerifyCriticalPermissions([this] { Request(); });
}

void AndroidPermissions::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool AndroidPermissions::HasPermission(const std::string& permission) {
    return engine::DevicePlatform::permissionPlugin().hasPermission(Normalize(permission));
}

bool AndroidPermissions::CanShowPermissionRequest(const std::string& permission) {
    return engine::DevicePlatform::permissionPlugin().shouldShowRequestPermission(Normalize(permission));
}

// Returns null for an unlisted permission or an index beyond a shortened list. The pointer leads
// into the vector, so do not keep it across changes to `permissions`.
AndroidPermissions::PermissionTask* AndroidPermissions::getPermission(const std::string& permission) {
    auto found = cachePermissions.find(Normalize(permission));
    if (found == cachePermissions.end() || found->second >= static_cast<int>(permissions.size())) return nullptr;
    return &permissions[found->second];
}

// Stops at the first critical task that is neither held nor open to a request, and then `callback`
// does not run. A task that is missing but can still be requested passes, so reaching the callback
// does not prove that everything is granted.
void AndroidPermissions::VerifyCriticalPermissions(const Callback& callback) {
    for (const PermissionTask& task : permissions) {
        if (!task.isCritical) continue;
        if (!HasPermission(task.permission) && !CanShowPermissionRequest(task.permission)) {
            GoToQuit(task.permission);
            return;
        }
    }
    if (callback) callback();
}

void AndroidPermissions::Request() {
    std::vector<std::string> names;
    names.reserve(permissions.size());
    // A task that is not critical leaves an empty string in its place, so names[i] still belongs
    // to permissions[i].
    for (const PermissionTask& task : permissions) names.push_back(task.isCritical ? task.permission : std::string());
    requestPermissions(names, "permissionRequestCallbackFirst");
}

void AndroidPermissions::requestPermissions(const std::vector<std::string>& names, const std::string& callback) {
    engine::DevicePlatform::permissionPlugin().grantPermission(names, callback);
}

void AndroidPermissions::permissionRequestCallbackFirst(const std::string& data) {
    engine::Debug::Log("permissionRequestCallbackFirst:" + data);
    // Empty, malformed or reject-less answers count as granted.
    auto parsed = data.empty() ? std::nullopt : engine::Json::Parse(data, "permission answer");
    if (parsed && parsed->is_object()) {
        auto result = parsed->find("result");
        const bool granted = result != parsed->end() && result->is_string() && result->get<std::string>() == PERMISSION_GRANTED;
        auto rejects = parsed->find("rejects");
        if (!granted && rejects != parsed->end() && rejects->is_array()) {
            for (const auto& entry : *rejects) {
                const std::string permission = entry.is_string() ? entry.get<std::string>() : std::string();
                // A single blank entry names no permission, so the critical tasks are checked
                // again, and `onGranded` runs only if none of them is blocked.
                if (permission.empty() && rejects->size() == 1) {
                    VerifyCriticalPermissions(onGranded);
                    return;
                }
                // Among several entries a blank is skipped: for ["", "android.permission.CAMERA"]
                // the camera task is the one examined.
                if (permission.empty()) continue;
                PermissionTask* task = getPermission(permission);
                // The first rejected task that fits ends the handling, so one answer opens at most
                // one explanation. The dialog's button then carries the flow on, and `onGranded`
                // does not run here.
                if (task && task->isCritical && task->onAbort.GetPersistentEventCount() > 0) {
                    ShowRequestDescription(*task, nullptr, nullptr, false);
                    return;
                }
            }
        }
    }
    // Also reached after a refusal, when no rejected permission belongs to a critical task with a
    // persistent onAbort entry.
    if (onGranded) onGranded();
}

void AndroidPermissions::ShowRequestDescription(PermissionTask& task, const std::string* o_Target,
                                                const std::string* o_Callback, bool isRepeate) {
    const std::string title = TranslateOr(task.titleTerm, task.titleTerm);
    // A repeat falls back to the first message when the second has no translation, and then to the
    // first message's term itself.
    const std::string message = TranslateOr(isRepeate ? task.secondeMessageTerm : task.messageTerm,
                                            TranslateOr(task.messageTerm, task.messageTerm));
    const std::string button = TranslateOr(task.buttonTerm, task.buttonTerm);
    // Required even when the caller supplies both target and method.
    if (task.onAbort.GetPersistentEventCount() == 0) {
        engine::Debug::LogWarning("Permission Task has no callback");
        return;
    }
    // Null means that the task's first persistent onAbort entry supplies the value; target and
    // method are chosen separately.
    const std::string target = o_Target ? *o_Target : ObjectNameOf(task.onAbort.GetPersistentTarget(0));
    const std::string method = o_Callback ? *o_Callback : task.onAbort.GetPersistentMethodName(0);
    engine::DevicePlatform::permissionPlugin().showDialog(title, message, button, target, method, task.permission);
}

void AndroidPermissions::ShowRequestDescription(const std::string& permission, const std::string* o_Target,
                                                const std::string* o_Callback, bool isRepeate) {
    if (PermissionTask* task = getPermission(permission)) ShowRequestDescription(*task, o_Target, o_Callback, isRepeate);
}

// The task's second message replaces the general one if it is set; title and button stay general.
// The button's message comes back to ToQuit on this object.
void AndroidPermissions::GoToQuit(const std::string& permission) {
    std::string messageTerm = c_MessageTerm;
    if (PermissionTask* task = getPermission(permission))
        if (!task->secondeMessageTerm.empty()) messageTerm = task->secondeMessageTerm;
    engine::DevicePlatform::permissionPlugin().showDialog(TranslateOr(c_TitleTerm, c_TitleTerm),
                                                          TranslateOr(messageTerm, messageTerm),
                                                          TranslateOr(c_ButtonTerm, c_ButtonTerm), gameObject()->name,
                                                          "ToQuit", permission);
}

void AndroidPermissions::ToQuit(const std::string& /*permission*/) { OpenSettings(true); }

void AndroidPermissions::OpenSettings(bool exit) { engine::DevicePlatform::permissionPlugin().OpenSettings(exit); }

void AndroidPermissions::Success() { onSuccess.Invoke(); }

// Runs the current slot, whereas Success raises `onSuccess` directly whatever the slot holds.
void AndroidPermissions::Granded() {
    if (onGranded) onGranded();
}

void AndroidPermissions::Decline(const std::string& permission) {
    if (PermissionTask* task = getPermission(permission)) task->onDecline.Invoke();
}

// Replaces the slot instead of adding to it: from then on a grant no longer raises `onSuccess`
// unless the new callback does so. Returns this object for chaining.
AndroidPermissions* AndroidPermissions::AddSuccessCallback(Callback callback) {
    onGranded = std::move(callback);
    return this;
}

// Needs a scene after the active one in build order.
void AndroidPermissions::GoNextScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() + 1);
}

// "permissionRequestCallbackFirst" and "ToQuit" are passed to the plug-in as strings, so renaming
// either means changing both places.
const engine::MethodTable* AndroidPermissions::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable())
            .Add("Request", &AndroidPermissions::Request)
            .Add("permissionRequestCallbackFirst", &AndroidPermissions::permissionRequestCallbackFirst)
            .Add("Success", &AndroidPermissions::Success)
            .Add("Granded", &AndroidPermissions::Granded)
            .Add("Decline", &AndroidPermissions::Decline)
            .Add("GoToQuit", &AndroidPermissions::GoToQuit)
            .Add("OpenSettings", &AndroidPermissions::OpenSettings)
            .Add("ToQuit", &AndroidPermissions::ToQuit)
            .Add("GoNextScene", &AndroidPermissions::GoNextScene);
    return &table;
}

/*
 * Works through the wanted permissions one at a time in a coroutine and loads the next scene once
 * the last is held, or at once if none is wanted. Awake has to fill the list before Start launches
 * the routine. While a request is out, OnApplicationFocus records whether focus moved, which
 * together with the elapsed time decides which dialog follows a refusal. The dialog's button
 * reports through an atomic flag that the routine reads later.
 */
#include "src/shell/permissions/AndroidPermissionsResolver.h"

#include "engine/core/Debug.h"
#include "engine/core/MethodTable.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/DevicePlatform.h"
#include "engine/text/Localization.h"
#include "src/shell/permissions/AndroidDialog.h"

namespace {
std::string Translate(const std::string& term) {
    std::string text = engine::Localization::GetTerm(term);
    return text.empty() ? term : text;
}

void LoadNextInBuildOrder() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() + 1);
}
} // namespace

void AndroidPermissionsResolver::Awake() {
    // The order here is the order of asking. Entries already in `permissions` stay ahead of these.
    for (const PermissionDescription* d : {&cameraPermission, &microphonePermission, &fineLocationPermission,
                                           &coarseLocationPermission, &externalStorageReadPermission,
                                           &externalStorageWritePermission})
        if (d->request) permissions.push_back(*d);
}

void AndroidPermissionsResolver::OnApplicationFocus(bool focused) {
    isOnFocus = focused;
    // Either direction counts, and the mark stays until the routine clears it, so a quick loss and
    // return between two frames is not missed.
    if (checkFocusChanged) focusChanged = true;
}

void AndroidPermissionsResolver::Start() { StartCoroutine(RequestPermissions()); }

bool AndroidPermissionsResolver::ShouldShowRationale(const std::string& permission) {
    try {
        return engine::DevicePlatform::permissions().ShouldShowRequestPermissionRationale(permission);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidPermissionsResolver: rationale check failed: ") + e.what());
        // True keeps the flow on the path that explains and asks again, instead of the one that
        // offers the settings.
        return true;
    }
}

void AndroidPermissionsResolver::ShowDialog(const std::string& titleTerm, const std::string& messageTerm,
                                            const std::string& yesTerm) {
    AndroidDialog dialog(Translate(titleTerm), Translate(messageTerm), Translate(yesTerm));
    // Reset before showing, so a press on an earlier dialog is not taken for this one.
    yesPressed.Store(false);
    // Captures the shared flag and not `this`, so a press that arrives after the component is gone
    // still writes to live memory.
    dialog.onYes = [flag = yesPressed.shared()] { flag->store(true); };
    dialog.ShowDialog();
}

engine::Routine AndroidPermissionsResolver::RequestPermissions() {
    // Looked up at each use: the services may be replaced while the routine waits.
    auto android = [] () -> engine::RuntimePermissions& { return engine::DevicePlatform::permissions(); };
    for (std::size_t i = 0; i < permissions.size(); ++i) {
        // A copy, because the routine is suspended many times and `id` must stay valid even if the
        // vector changes meanwhile.
        const PermissionDescription description = permissions[i];
        const std::string& id = description.permissionID;
        bool settled = false;
        bool waitForFocus = true;  // step 1, skipped when a rationale dialog asks again
        while (!settled) {
            if (waitForFocus)
                while (!isOnFocus) co_yield nullptr;
            waitForFocus = true;
            // Armed before the request, so that a focus change caused by it is recorded.
            checkFocusChanged = true;
            focusChanged = false;
            const float requestedAt = engine::Time::realtimeSinceStartup();
            // Also the way out after a visit to the settings: the loop comes back here, finds the
            // permission held and goes on to the next.
            if (android().HasUserAuthorizedPermission(id)) {
                checkFocusChanged = false;
                co_yield nullptr;
                break;
            }
            // Shared with the callback, which may run after this pass has ended. A refusal sets it
            // too; the result itself is read from HasUserAuthorizedPermission.
            auto answered = std::make_shared<bool>(false);
            android().RequestUserPermission(id, [answered](const std::string&, engine::PermissionAnswer) { *answered = true; });
            co_yield engine::WaitForSeconds(1.0f);
            // A refusal that shows no system dialog never moves the focus: its answer ends the wait too.
            while (!focusChanged && !*answered && !android().HasUserAuthorizedPermission(id)) co_yield nullptr;
            const bool changed = focusChanged;
            checkFocusChanged = false;
            focusChanged = false;
            // Focus must have moved, over 1.3 s must have passed and the rationale must apply. The
            // wait above already takes about 1 s, so a request settled at 1.1 s skips this branch,
            // while one settled at 3 s can take it.
            if (changed && engine::Time::realtimeSinceStartup() - requestedAt > 1.3f && ShouldShowRationale(id)) {
                if (android().HasUserAuthorizedPermission(id)) {
                    co_yield nullptr;
                    settled = true;
                    continue;
                }
                ShowDialog(description.askTitleTerm, description.askMessageTerm, description.askYesTextTerm);
                // Right after ShowDialog the app may still have focus. The pause lets the dialog
                // take it, as otherwise the wait below would end at once.
                co_yield engine::WaitForSeconds(1.0f);
                while (!isOnFocus) co_yield nullptr;
                waitForFocus = false;  // straight back to the request
                continue;
            }
            if (android().HasUserAuthorizedPermission(id)) {
                co_yield nullptr;
                settled = true;
                continue;
            }
            ShowDialog(description.titleTerm, description.messageTerm, description.yesTextTerm);
            co_yield engine::WaitForSeconds(1.0f);
            while (!isOnFocus) co_yield nullptr;
            // Without a press the flag is still false and no settings open; in both cases the loop
            // then asks again.
            if (yesPressed.Load()) engine::DevicePlatform::dialogs().OpenAppSettings();
            // Gives the settings screen time to take focus, so that the wait at the top of the
            // loop holds until the user returns.
            co_yield engine::WaitForSeconds(1.0f);
        }
    }
    GoNextScene();
}

void AndroidPermissionsResolver::GoNextScene() { LoadNextInBuildOrder(); }

const engine::MethodTable* AndroidPermissionsResolver::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("GoNextScene", &AndroidPermissionsResolver::GoNextScene);
    return &table;
}

// Listed in the method table below so that it can be called by name.
void SwitchToMenu::SwitchScene() { LoadNextInBuildOrder(); }

const engine::MethodTable* SwitchToMenu::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("SwitchScene", &SwitchToMenu::SwitchScene);
    return &table;
}

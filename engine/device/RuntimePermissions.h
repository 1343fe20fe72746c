#pragma once
// Android run-time permissions as the engine offers them: whether the user granted one, a request
// answered later (usually over a system dialog that takes the focus away and gives it back; a
// permanent refusal shows none), and whether Android wants a rationale shown first.
//
// Desktop: answers come from the "permissions" object of the settings file, e.g.
//   {"permissions": {"android.permission.CAMERA": "denied"}}
// ("granted", the default; "denied": refused, a rationale would help; "blocked": refused for
// good, no dialog). Answers arrive through the main-thread queue, never inside the call.

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class PermissionAnswer { Granted, Denied };

class RuntimePermissions {
public:
    using AnswerCallback = std::function<void(const std::string& permission, PermissionAnswer answer)>;
    virtual ~RuntimePermissions() = default;
    virtual bool HasUserAuthorizedPermission(const std::string& permission) = 0;
    // Asynchronous; `onAnswer` (may be empty) runs on the main thread once the answer is known.
    virtual void RequestUserPermission(const std::string& permission, AnswerCallback onAnswer) = 0;
    // Bridge failures are thrown; callers log them and answer true.
    virtual bool ShouldShowRequestPermissionRationale(const std::string& permission) = 0;
};

// What a permission is set to on the desktop or in a script.
enum class PermissionState { Granted, Denied, Blocked };

class DesktopRuntimePermissions final : public RuntimePermissions {
public:
    // Reads `settingsFile` now; a missing or malformed file grants everything (logged when malformed).
    explicit DesktopRuntimePermissions(const std::filesystem::path& settingsFile);
    bool HasUserAuthorizedPermission(const std::string& permission) override;
    void RequestUserPermission(const std::string& permission, AnswerCallback onAnswer) override;
    bool ShouldShowRequestPermissionRationale(const std::string& permission) override;
    PermissionState StateOf(const std::string& permission) const;

private:
    std::map<std::string, PermissionState> states_;
};

// Test fake acting as Android does: a request with a dialog waits for the user; `Respond()` then
// takes the focus away, applies the scripted reply, answers and gives the focus back, all in the
// next queue phase (on a device the app's loop stands still while the system dialog is up, so it
// sees the focus change only once the user has answered). A request that shows no dialog (a blocked permission, or `showsDialog` false)
// answers at once without any focus change. The script's replies are used per request in order;
// the last one repeats.
class ScriptedRuntimePermissions final : public RuntimePermissions {
public:
    struct Reply {
        PermissionState state = PermissionState::Granted; // state after this request
        bool showsDialog = true;                          // false: Android shows nothing (no focus change)
        bool answers = true;                              // false: the answer callback never comes
    };

    std::map<std::string, PermissionState> states;   // current state per permission (absent: denied)
    std::map<std::string, std::vector<Reply>> script; // replies per permission, in order; last one repeats
    std::map<std::string, bool> rationale;            // ShouldShowRequestPermissionRationale answers
    bool rationaleThrows = false;
    std::vector<std::string> requests;                // permissions requested, in order
    bool autoRespond = false;                         // the user answers every dialog at once

    // The user answers the dialogs shown so far; false when none is waiting.
    bool Respond();
    int pendingDialogs() const;

    bool HasUserAuthorizedPermission(const std::string& permission) override;
    void RequestUserPermission(const std::string& permission, AnswerCallback onAnswer) override;
    bool ShouldShowRequestPermissionRationale(const std::string& permission) override;

private:
    struct Pending {
        std::string permission;
        Reply reply;
        AnswerCallback onAnswer;
    };
    void Answer(const Pending& pending);
    mutable std::mutex mutex_;
    std::vector<Pending> pending_;
};

PermissionState ParsePermissionState(const std::string& text, PermissionState fallback);

} // namespace engine

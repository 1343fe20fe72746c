/*
 * Answers alert dialogs without showing any. The desktop version reads its fixed answer once from
 * the settings file and runs the positive callback inside ShowAlert. The recording version stores
 * the dialog and its callback under a mutex until a press or a cancel closes it, and queues the
 * matching focus changes for the main thread.
 */
#include "engine/device/SystemDialogs.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"

namespace engine {

DesktopSystemDialogs::DesktopSystemDialogs(const std::filesystem::path& settingsFile) {
    std::ifstream in(settingsFile);
    // A missing file, broken JSON or an entry that is not a string leaves the default answer,
    // positive.
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return;
    auto found = root.find("dialog_answer");
    // Only the exact text "cancel" cancels; any other string, even "Cancel", presses the button.
    if (found != root.end() && found->is_string()) pressPositive_ = found->get<std::string>() != "cancel";
}

void DesktopSystemDialogs::ShowAlert(AlertDialog dialog) {
    Debug::Log("dialog: \"" + dialog.title + "\" - " + dialog.message + " [" + dialog.positiveText + "]" +
               (pressPositive_ ? " pressed" : " cancelled"));
    if (!pressPositive_ || !dialog.onPositive) return;
    // The caller is blocked until the callback returns, so a callback that waits for the calling
    // thread would deadlock.
    std::thread button([onPositive = std::move(dialog.onPositive)] { onPositive(); });
    button.join();
}

void DesktopSystemDialogs::OpenAppSettings() { Debug::Log("dialog: the app's settings screen would open here"); }

void RecordingSystemDialogs::ShowAlert(AlertDialog dialog) {
    std::lock_guard lock(mutex_);
    shown_.push_back({dialog.title, dialog.message, dialog.positiveText, dialog.cancelable});
    // A dialog shown while another is open replaces its callback; both stay in the shown list.
    openPositive_ = std::move(dialog.onPositive);
    open_ = true;
    PostToMainThread([] { Runtime::Current().SetApplicationFocused(false); });
}

void RecordingSystemDialogs::OpenAppSettings() {
    std::lock_guard lock(mutex_);
    ++settingsOpened_;
}

std::vector<RecordingSystemDialogs::Shown> RecordingSystemDialogs::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

int RecordingSystemDialogs::settingsOpened() const {
    std::lock_guard lock(mutex_);
    return settingsOpened_;
}

bool RecordingSystemDialogs::PressPositiveFromAnotherThread() {
    std::function<void()> press;
    {
        std::lock_guard lock(mutex_);
        if (!open_) return false;
        // Closed before the callback runs, so a second press or a cancel finds no open dialog and
        // returns false.
        open_ = false;
        // Taken out under the lock but run after its release, so the callback may itself call
        // ShowAlert without deadlocking. The member is reset because a moved-from std::function
        // has an unspecified state.
        press = std::move(openPositive_);
        openPositive_ = nullptr;
    }
    std::thread ui([press] {
        if (press) press();
    });
    ui.join();
    PostToMainThread([] { Runtime::Current().SetApplicationFocused(true); });
    return true;
}

bool RecordingSystemDialogs::Cancel() {
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    open_ = false;
    // Drops the callback without running it, which also releases what it captured.
    openPositive_ = nullptr;
    PostToMainThread([] { Runtime::Current().SetApplicationFocused(true); });
    return true;
}

} // namespace engine

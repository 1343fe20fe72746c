#pragma once
// Native alert dialogs with one positive button, and the app's settings screen. On Android the
// dialog is built and shown on the UI thread and its positive button runs `onPositive` THERE,
// not on the main thread: keep that callback to a single atomic store. A cancelled dialog (back
// key, tap outside) runs nothing.
//
// Desktop: the dialog is logged and answered as the settings file's "dialog_answer" says
// ("positive", the default, or "cancel"), so start-up never waits on a dialog nobody can see.
// The button runs on its own thread, as on a device, and is finished before ShowAlert returns.
// Opening the settings screen is logged.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct AlertDialog {
    std::string title;
    std::string message;
    std::string positiveText;
    bool cancelable = true;
    std::function<void()> onPositive; // runs on another thread
};

class SystemDialogs {
public:
    virtual ~SystemDialogs() = default;
    virtual void ShowAlert(AlertDialog dialog) = 0;
    // The app's details page in the system settings.
    virtual void OpenAppSettings() = 0;
};

class DesktopSystemDialogs final : public SystemDialogs {
public:
    explicit DesktopSystemDialogs(const std::filesystem::path& settingsFile);
    void ShowAlert(AlertDialog dialog) override;
    void OpenAppSettings() override;
    bool pressesPositive() const { return pressPositive_; }

private:
    bool pressPositive_ = true;
};

// Test fake: records dialogs; the test presses a dialog's button from its own thread, as
// Android's UI thread would. Like a device dialog it holds the app's focus while open (focus
// false when shown, true when pressed or cancelled, through the main-thread queue).
class RecordingSystemDialogs final : public SystemDialogs {
public:
    struct Shown {
        std::string title, message, positiveText;
        bool cancelable = true;
    };
    void ShowAlert(AlertDialog dialog) override;
    void OpenAppSettings() override;

    std::vector<Shown> shown() const;
    int settingsOpened() const;
    // Presses the positive button of the last dialog shown, on a new thread (joined before
    // returning). False when no dialog is open. Pressing or cancelling closes the dialog.
    bool PressPositiveFromAnotherThread();
    // Dismisses the last dialog without its button.
    bool Cancel();

private:
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
    std::function<void()> openPositive_;
    bool open_ = false;
    int settingsOpened_ = 0;
};

} // namespace engine

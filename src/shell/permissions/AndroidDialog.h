#pragma once
// A native alert with a title, a message and one positive button. The button's `onYes` runs on
// Android's UI thread, not the main thread: keep it to an atomic store.

#include <functional>
#include <string>

class AndroidDialog {
public:
    std::string mMessage;
    std::string mYes;
    std::string mTitle;
    std::function<void()> onYes;

    AndroidDialog(std::string title, std::string messageText, std::string yesText)
        : mMessage(std::move(messageText)), mYes(std::move(yesText)), mTitle(std::move(title)) {}

    void ShowDialog();
};

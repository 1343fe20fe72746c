/*
 * Leads from the settings list to another popup, to web pages and to the support mail. The popup
 * registers itself as the shared instance in Awake and withdraws in OnDestroy, and the button
 * handlers are listed in the method table.
 */
#include "src/shell/popups/SettingsPopup.h"

#include "engine/core/MethodTable.h"
#include "engine/device/LinkOpener.h"
#include "src/shell/menu/DownloadPopup.h"
#include "src/shell/popups/Mail.h"
#include "src/shell/popups/ShellLinks.h"
#include "src/shell/popups/UIController.h"

void SettingsPopup::Awake() { instance = this; }

void SettingsPopup::OnDestroy() {
    // Another settings popup may have taken the place since, and its entry must survive this one's
    // destruction.
    if (instance.get() == this) instance = nullptr;
}

void SettingsPopup::Show(Callback onComplete) {
    // Done before the base call, so the list has been reset by the time the panel slides in.
    if (CustomScrollRect* list = scroll.get()) list->ScrollTo(0, 0, 0);
    BasePopup::Show(std::move(onComplete));
}

void SettingsPopup::ShowDeletePopup() {
    if (UIController* ui = UIController::instance.get())
        if (DeletePopup* popup = ui->deletePopup.get()) popup->Show();
}

void SettingsPopup::OpenURL(const std::string& url) {
    // For " ab" with a line break after it, first is 1 and last is 2, so two characters from index
    // 1 remain. Empty or blank text has no such positions and opens nothing.
    const auto first = url.find_first_not_of(" \t\r\n");
    const auto last = url.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) return;
    engine::LinkOpener::Open(url.substr(first, last - first + 1));
}

void SettingsPopup::PrivacyPolicyClicked() { engine::LinkOpener::Open(ShellLinks::Page("/privacy/")); }
void SettingsPopup::TermsClicked() { engine::LinkOpener::Open(ShellLinks::Page("/terms.html")); }
void SettingsPopup::SendEmail() { Mail::OpenContactUs(); }

const engine::MethodTable* SettingsPopup::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(BasePopup::methodTable())
                                                 .Add("ShowDeletePopup", &SettingsPopup::ShowDeletePopup)
                                                 .Add("OpenURL", &SettingsPopup::OpenURL)
                                                 .Add("PrivacyPolicyClicked", &SettingsPopup::PrivacyPolicyClicked)
                                                 .Add("TermsClicked", &SettingsPopup::TermsClicked)
                                                 .Add("SendEmail", &SettingsPopup::SendEmail);
    return &table;
}

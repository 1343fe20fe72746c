/*
 * Runs the buttons of the agreement popup, the text screens and the exit popup. The agreement
 * popup looks up the config and the statistics when it is exposed; either may stay null, so the
 * handlers check them before use. Each method table lists a class's button methods under string
 * names, on top of its base class's table.
 */
#include "src/shapes/ui/popups/AgreementPopups.h"

#include "engine/core/Application.h"
#include "engine/device/LinkOpener.h"
#include "src/foundation/Misc.h"
#include "src/framework/core/IoC.h"

namespace Game::Shapes::UI::Popups {

void AgreementPopup::OnExpose() {
    PopupForm::OnExpose();
    Engine::Common::IoC::TryResolve(mConfig);
    Engine::Common::IoC::TryResolve(mStatistics);
}

void AgreementPopup::OnDispose() {
    mConfig = nullptr;
    mStatistics = nullptr;
    PopupForm::OnDispose();
}

void AgreementPopup::OnAcceptButton() {
    if (mStatistics) {
        // Saved at once, so the acceptance doesn't wait for some later save. Without statistics
        // the popup just hides and nothing is recorded.
        mStatistics->SetValue(Statistics::StatisticKey::Agreement, 1);
        mStatistics->Save();
    }
    Hide();
}

// The form name is used only offline and the address only online. With no config the online branch
// opens nothing.
void AgreementPopup::OpenPage(const char* theFormName, const std::string& theUrl) {
    if (!::Misc::InternetAvailable()) {
        if (Manager()) Manager()->Activate(theFormName);
        return;
    }
    if (mConfig) engine::LinkOpener::Open(theUrl);
}

void AgreementPopup::OpenTermOfUse() { OpenPage("TermsOfUse", mConfig ? mConfig->TermOfUseUrl : std::string()); }

void AgreementPopup::OpenPrivacyOfPolicy() {
    OpenPage("PrivacyPolicy", mConfig ? mConfig->PrivacyPolicyUrl : std::string());
}

const engine::MethodTable* AgreementPopup::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(PopupForm::methodTable())
                                                 .Add("OnAcceptButton", &AgreementPopup::OnAcceptButton)
                                                 .Add("OpenTermOfUse", &AgreementPopup::OpenTermOfUse)
                                                 .Add("OpenPrivacyOfPolicy", &AgreementPopup::OpenPrivacyOfPolicy);
    return &table;
}

const engine::MethodTable* TextDialog::methodTable() const {
    // Starts from Form's table, not PopupForm's, since a text screen is a plain form that closes
    // without the popups' slide.
    static const engine::MethodTable table = engine::MethodTable(Form::methodTable()).Add("Close", &TextDialog::Close);
    return &table;
}

} // namespace Game::Shapes::UI::Popups

namespace Game::Shapes {

void ExitPopup::Quit() { engine::Application::Quit(); }

const engine::MethodTable* ExitPopup::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(PopupForm::methodTable()).Add("Quit", &ExitPopup::Quit);
    return &table;
}

} // namespace Game::Shapes

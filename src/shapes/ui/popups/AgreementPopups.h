#pragma once
// The agreement popup with its two pages (online, or the built-in text screens offline), and
// the simple popups and text screens whose content is all in the scene.

#include "src/framework/ui/Form.h"
#include "src/shapes/settings/Config.h"
#include "src/shapes/statistics/StatisticManager.h"
#include "src/shapes/ui/popups/PopupForm.h"

namespace Game::Shapes::UI::Popups {

class AgreementPopup : public PopupForm {
public:
    void OnAcceptButton();
    void OpenTermOfUse();
    void OpenPrivacyOfPolicy();
    const engine::MethodTable* methodTable() const override;

protected:
    void OnExpose() override;
    void OnDispose() override;

private:
    void OpenPage(const char* theFormName, const std::string& theUrl);

    Settings::Config* mConfig = nullptr;
    Statistics::StatisticManager* mStatistics = nullptr;
};

class ConnectionAlertPopup : public PopupForm {};
// A text screen; its close button runs "Close".
class TextDialog : public Engine::UI::Forms::Form {
public:
    void Close() { DeactivateSelf(); }
    const engine::MethodTable* methodTable() const override;
};
class PrivacyPolicyDialog : public TextDialog {};
class TermsOfUseDialog : public TextDialog {};

} // namespace Game::Shapes::UI::Popups

namespace Game::Shapes {

class ExitPopup : public PopupForm {
public:
    void Quit();
    const engine::MethodTable* methodTable() const override;

protected:
    void OnActivate() override {
        PopupForm::OnActivate();
        InvalidateState();
    }
};

} // namespace Game::Shapes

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
class PrivacyPolicyDialog : public Engine::UI::Forms::Form {};
class TermsOfUseDialog : public Engine::UI::Forms::Form {};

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

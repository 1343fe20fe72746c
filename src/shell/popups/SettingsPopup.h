#pragma once
// The settings popup: the delete popup of downloaded games, the legal links and the contact mail.
// Its list starts at the top each time it is shown.

#include <string>

#include "src/shell/scrollview/CustomScrollRect.h"
#include "src/shell/popups/BasePopup.h"

class SettingsPopup : public BasePopup {
public:
    static inline engine::Ref<SettingsPopup> instance;
    engine::Ref<CustomScrollRect> scroll;

    void Awake() override;
    void OnDestroy() override;

    using BasePopup::Show;
    void Show(Callback onComplete) override;
    void ShowDeletePopup();
    void OpenURL(const std::string& url);
    void PrivacyPolicyClicked();
    void TermsClicked();
    void SendEmail();

    const engine::MethodTable* methodTable() const override;
};

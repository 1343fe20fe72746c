/*
 * Fills the alert's labels and holds one callback for each button, both dropped at the first
 * click. The Show overloads differ in which labels they set and in what they hand to BasePopup; a
 * label that is not linked is skipped.
 */
#include "src/shell/popups/AlertPopUp.h"

#include "engine/core/Event.h"
#include "engine/core/MethodTable.h"

void AlertPopUp::Show(const std::string& okText, const std::string& cancelText, const std::string& titleText,
                      const std::string& titleWindowText, Callback ok, Callback cancel, Callback onComplete) {
    if (engine::Text* t = lblWindowTitle.get()) t->SetText(titleWindowText);
    Show(okText, cancelText, titleText, std::move(ok), std::move(cancel), std::move(onComplete));
}

void AlertPopUp::Show(const std::string& okText, const std::string& cancelText, const std::string& titleText,
                      Callback ok, Callback cancel, Callback onComplete) {
    BasePopup::Show(std::move(onComplete));
    if (engine::Text* t = lblOk.get()) t->SetText(okText);
    if (engine::Text* t = lblCancel.get()) t->SetText(cancelText);
    if (engine::Text* t = lblTitle.get()) t->SetText(titleText);
    actionOk = std::move(ok);
    actionCancel = std::move(cancel);
}

// Leaves the labels as they are. The callback given to the base runs `actionCancel` if it is still
// set, so ending the popup without a button counts as a cancel. The button handlers clear it
// before Hide, so it does not run after Ok or twice after Cancel.
void AlertPopUp::Show(Callback ok, Callback cancel, Callback close) {
    BasePopup::Show(engine::IfAlive(this, [](AlertPopUp* alert) {
        if (alert->actionCancel) alert->actionCancel();
    }));
    onClose = std::move(close);
    actionOk = std::move(ok);
    actionCancel = std::move(cancel);
}

void AlertPopUp::BtnOkClick() {
    Callback ok = std::move(actionOk);
    // Both are cleared before `ok` runs, so a second click, even from inside the callback, finds
    // nothing to run.
    actionOk = actionCancel = nullptr;
    if (ok) ok();
    Hide();
}

void AlertPopUp::BtnCancelClick() {
    Callback cancel = std::move(actionCancel);
    actionOk = actionCancel = nullptr;
    if (cancel) cancel();
    Hide();
}

const engine::MethodTable* AlertPopUp::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(BasePopup::methodTable())
                                                 .Add("BtnOkClick", &AlertPopUp::BtnOkClick)
                                                 .Add("BtnCancelClick", &AlertPopUp::BtnCancelClick)
                                                 .Add("OnBackButtonPressed", &AlertPopUp::OnBackButtonPressed);
    return &table;
}

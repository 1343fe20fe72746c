/*
 * Declares a popup with an OK and a Cancel choice, each backed by a stored callback; the back
 * button takes the cancel path, and disabling the object drops both callbacks.
 */
#pragma once
// A generic two-button alert.

#include <string>

#include "engine/ui/Text.h"
#include "src/shell/popups/BasePopup.h"

class AlertPopUp : public BasePopup {
public:
    engine::Ref<engine::Text> lblOk, lblCancel, lblTitle, lblWindowTitle;
    Callback actionOk, actionCancel;

    using BasePopup::Show;
    virtual void Show(const std::string& okText, const std::string& cancelText, const std::string& titleText,
                      const std::string& titleWindowText, Callback ok, Callback cancel, Callback onComplete);
    virtual void Show(const std::string& okText, const std::string& cancelText, const std::string& titleText,
                      Callback ok, Callback cancel, Callback onComplete);
    // Runs the cancel action when the slide-in completes.
    virtual void Show(Callback ok, Callback cancel, Callback close);
    virtual void BtnOkClick();
    virtual void BtnCancelClick();
    void OnBackButtonPressed() { BtnCancelClick(); }

    // The callbacks last for one showing: clearing them releases whatever they captured, and they
    // have to be set again after a disable.
    void OnDisable() override {
        actionOk = nullptr;
        actionCancel = nullptr;
    }

    const engine::MethodTable* methodTable() const override;
};

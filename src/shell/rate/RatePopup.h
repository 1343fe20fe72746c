#pragma once
// The rate popup: does the family like the app? Yes leads to the store, no hides the rate button
// for good, and the contact button writes to support. Store and mail may pass the parental gate.

#include <string>

#include "engine/core/Behaviour.h"
#include "src/shell/popups/BasePopup.h"

class RateView : public engine::Behaviour {
public:
    std::string closeEvent;
    void Show();
    void Hide();
    const engine::MethodTable* methodTable() const override;
};

class RatePopup : public BasePopup {
public:
    engine::Ref<RateView> startView;

    using BasePopup::Show;
    // Reports "rate_show" with the count so far, then slides in.
    void Show(Callback onComplete) override;
    void LikeApp(bool like);
    void Rate(bool showParentalGate);
    void ContactUs(bool showParentalGate);
    void Close();

    const engine::MethodTable* methodTable() const override;

private:
    void RunGated(bool showParentalGate, Callback action);
};
